#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The "News" part of a metadata entry's clip metadata.
struct ClipMetaNews
{
    std::string reporter;
    std::string purpose;
    std::string object;

    bool Parse(const tinyxml2::XMLElement* pElement);
};

} // namespace ResponseEntity
