#pragma once

#include <string>

#include "ResponseEntity/EquipStatusStreamDevice.h"

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The streaming part of a camcorder's status.
struct EquipStatusStreaming
{
    std::string network;
    std::string version;
    std::string availableStreaming;
    std::string enabledStreaming;
    std::string ipAddress;
    std::string port;
    std::string active;
    std::string pair;
    EquipStatusStreamDevice device;

    void Reset();
    // False for an element not named "streaming", one without child elements, or
    // one with a nested part that does not read.
    bool Parse(const tinyxml2::XMLElement* pStreaming);
};

} // namespace ResponseEntity
