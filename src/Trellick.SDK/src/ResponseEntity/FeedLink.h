#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// A link of a feed itself.
struct FeedLink
{
    std::string rel;
    std::string href;

    bool Parse(tinyxml2::XMLElement* pLink);
};

} // namespace ResponseEntity
