#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The streaming device of a camcorder's status.
struct EquipStatusStreamDevice
{
    std::string vendor;
    std::string serial;
    std::string message;
    std::string rtmpStatus;
    std::string type;
    std::string current;
    std::string battery;
    std::string intensity;
    std::string bitrateUp;
    std::string bitrateDown;

    void Reset();
    // False for an element not named "device", one without child elements, or
    // one with a nested part that does not read.
    bool Parse(const tinyxml2::XMLElement* pDevice);
};

} // namespace ResponseEntity
