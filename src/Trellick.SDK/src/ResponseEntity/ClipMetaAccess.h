#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The "Access" part of a metadata entry's clip metadata.
struct ClipMetaAccess
{
    std::string creator;

    bool Parse(const tinyxml2::XMLElement* pElement);
};

} // namespace ResponseEntity
