#include "Util/FeedSplitter.h"

#include <cstring>
#include <string_view>

namespace Trellick::SDK::Util {

namespace {

constexpr std::string_view kEntry = "entry";

// The position just past the first close after from, or the end.
size_t After(std::string_view text, std::string_view close, size_t from)
{
    const size_t at = text.find(close, from);
    return at == std::string_view::npos ? text.size() : at + close.size();
}

bool StartsAt(std::string_view text, size_t at, std::string_view what)
{
    return text.compare(at, what.size(), what) == 0;
}

// The position just past the ">" that ends the tag starting at at (quoted
// values may hold ">"), or the end of the text.
size_t TagEnd(std::string_view text, size_t at)
{
    char quote = '\0';
    for (size_t i = at + 1; i < text.size(); ++i)
    {
        const char c = text[i];
        if (quote != '\0')
        {
            if (c == quote)
                quote = '\0';
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '>')
        {
            return i + 1;
        }
    }
    return text.size();
}

// The element name of the start tag at at.
std::string_view TagName(std::string_view text, size_t at)
{
    size_t end = at + 1;
    while (end < text.size() && std::strchr(" \t\r\n/>", text[end]) == nullptr)
        ++end;
    return text.substr(at + 1, end - at - 1);
}

} // namespace

FeedSplitter::Pieces FeedSplitter::Split(const char* data, size_t length)
{
    const std::string_view text(data, length);
    Pieces pieces;
    int depth = 0;
    size_t entryStart = std::string_view::npos;
    size_t i = 0;
    while (i < text.size())
    {
        i = text.find('<', i);
        if (i == std::string_view::npos)
            break;
        if (StartsAt(text, i, "<!--"))
        {
            i = After(text, "-->", i + 4);
        }
        else if (StartsAt(text, i, "<![CDATA["))
        {
            i = After(text, "]]>", i + 9);
        }
        else if (StartsAt(text, i, "<?"))
        {
            i = After(text, "?>", i + 2);
        }
        else if (StartsAt(text, i, "</"))
        {
            i = After(text, ">", i + 2);
            --depth;
            if (entryStart != std::string_view::npos && depth == 1)
            {
                pieces.entries.emplace_back(entryStart, i - entryStart);
                entryStart = std::string_view::npos;
            }
        }
        else if (StartsAt(text, i, "<!"))
        {
            i = After(text, ">", i + 2);
        }
        else
        {
            const size_t end = TagEnd(text, i);
            const bool empty = end >= 2 && text[end - 1] == '>' && text[end - 2] == '/';
            if (depth == 1 && entryStart == std::string_view::npos && TagName(text, i) == kEntry)
            {
                if (empty)
                    pieces.entries.emplace_back(i, end - i);
                else
                    entryStart = i;
            }
            if (!empty)
                ++depth;
            i = end;
        }
    }

    // An entry that is never closed stays in the rest, whose parse then fails.
    size_t restLength = length;
    for (const auto& entry : pieces.entries)
        restLength -= entry.second;
    pieces.rest.reserve(restLength);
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
