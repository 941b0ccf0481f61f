/*
 * Finds the entry elements directly under the root in one pass of MarkupScanner, counting depth,
 * then joins the text between them into the rest. Entries are returned as offsets, so the caller's
 * text must outlive their use.
 */
#include "Util/FeedSplitter.h"

#include <string_view>

#include "Util/MarkupScanner.h"

namespace Trellick::SDK::Util {

namespace {

constexpr std::string_view kEntry = "entry";

} // namespace

FeedSplitter::Pieces FeedSplitter::Split(const char* data, size_t length)
{
    const std::string_view text(data, length);
    Pieces pieces;
    int depth = 0;
    size_t entryStart = std::string_view::npos;
    MarkupScanner scanner(text);
    MarkupScanner::Tag tag;
    while (scanner.Next(tag))
    {
        if (tag.kind == MarkupScanner::TagKind::End)
        {
            --depth;
            // In <feed><entry><id/></entry></feed> the depth is 1 after the feed tag and 2 after
            // the entry tag; the closing entry tag brings it back to 1, which ends the entry.
            if (entryStart != std::string_view::npos && depth == 1)
            {
                pieces.entries.emplace_back(entryStart, tag.end - entryStart);
                entryStart = std::string_view::npos;
            }
        }
        else if (tag.kind != MarkupScanner::TagKind::Other)
        {
            const bool empty = tag.kind == MarkupScanner::TagKind::EmptyElement;
            // An entry nested deeper is not cut out on its own but stays part of what surrounds
            // it.
            if (depth == 1 && entryStart == std::string_view::npos && scanner.NameOf(tag) == kEntry)
            {
                if (empty)
                    pieces.entries.emplace_back(tag.begin, tag.end - tag.begin);
                else
                    entryStart = tag.begin;
            }
            if (!empty)
                ++depth;
        }
    }

    // An entry that is never closed stays in the rest, whose parse then fails.
    size_t restLength = length;
    for (const auto& entry : pieces.entries)
        restLength -= entry.second;
    pieces.rest.reserve(restLength);
    // The entries were found in text order and do not overlap, so one forward pass copies each gap
    // between them.
    size_t kept = 0;
    for (const auto& entry : pieces.entries)
    {
        pieces.rest.append(text.substr(kept, entry.first - kept));
        kept = entry.first + entry.second;
    }
    pieces.rest.append(text.substr(kept));
    return pieces;
}

} // namespace Trellick::SDK::Util
