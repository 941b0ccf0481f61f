#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// A link of a feed entry.
struct EntryLink
{
    std::string rel;
    std::string href;
    std::string src;
    std::string type;

    bool Parse(const tinyxml2::XMLElement* pLink);
};

} // namespace ResponseEntity
