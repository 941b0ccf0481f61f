#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The "Location" of a metadata entry's shoot.
struct ClipMetaShootLocation
{
    std::string placeName;
    std::string altitude;
    std::string longitude;
    std::string latitude;

    bool Parse(const tinyxml2::XMLElement* pElement);
};

} // namespace ResponseEntity
