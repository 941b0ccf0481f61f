#pragma once

#include <vector>

#include <tinyxml2.h>

#include "ResponseEntity/FeedHeader.h"

namespace ResponseEntity {

// One page of an Atom feed: the parsed reply and what was read from its root.
// The entries point into document and live as long as the feed.
struct Feed
{
    Feed() : document(true, tinyxml2::PRESERVE_WHITESPACE) {}
    Feed(const Feed&) = delete;
    Feed& operator=(const Feed&) = delete;

    tinyxml2::XMLDocument document;
    FeedHeader header;
    std::vector<tinyxml2::XMLElement*> entries;
    int totalResults = 0;
    int startIndex = 0;
    int itemsPerPage = 0;

    bool Parse(tinyxml2::XMLElement* pRoot);
};

} // namespace ResponseEntity
