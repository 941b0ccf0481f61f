/*
 * Empties a feed's header for reuse and finds the following page among its links.
 */
#include "ResponseEntity/FeedHeader.h"

namespace ResponseEntity {

void FeedHeader::Reset()
{
    title.clear();
    links.clear();
    author.name.clear();
    author.uri.clear();
    updated = Trellick::SDK::DateTimeOffset();
    id.clear();
}

std::string FeedHeader::GetNextPageURL() const
{
    for (const FeedLink& link : links)
    {
        // The comparison is exact, so "Next" does not match.
        if (link.rel == "next")
            return link.href;
    }
    return std::string();
}

} // namespace ResponseEntity
