#pragma once

#include <string>

#include "ResponseEntity/EquipStatus.h"

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// A camcorder's equipment description ("quorequipment").
struct Equipment
{
    std::string name;
    std::string type;
    std::string networkId;
    std::string serial;
    std::string firmware;
    std::string firmwareVersion;
    std::string version;
    std::string action;
    EquipStatus status;

    void Reset();
    // False for an element not named "quorequipment", one without child elements, or
    // one with a nested part that does not read.
    bool Parse(const tinyxml2::XMLElement* pEquipment);
};

} // namespace ResponseEntity
