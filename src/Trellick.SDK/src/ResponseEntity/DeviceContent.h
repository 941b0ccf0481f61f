#pragma once

#include <string>

#include "ResponseEntity/Equipment.h"

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The content of a device entry.
struct DeviceContent
{
    std::string type;
    Equipment equipment;

    void Reset();
    // False for an element not named "content", one without child elements, or
    // one with a nested part that does not read.
    bool Parse(const tinyxml2::XMLElement* pContent);
};

} // namespace ResponseEntity
