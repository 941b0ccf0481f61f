#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The properties part of a camcorder's status.
struct EquipStatusProperties
{
    std::string activities;
    std::string mediaSerial;
    std::string mediaType;
    std::string mediaRemain;
    std::string battery;
    std::string altitude;
    std::string longitude;
    std::string latitude;
    std::string gpsSource;

    void Reset();
    // False for an element not named "properties", one without child elements, or
    // one with a nested part that does not read.
    bool Parse(const tinyxml2::XMLElement* pProperties);
};

} // namespace ResponseEntity
