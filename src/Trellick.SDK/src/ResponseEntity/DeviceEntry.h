#pragma once

#include <string>

#include "ResponseEntity/DeviceContent.h"
#include "ResponseEntity/User.h"
#include "Trellick/SDK/DateTimeOffset.h"

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// One camcorder entry of the device list.
struct DeviceEntry
{
    std::string title;
    std::string id;
    Trellick::SDK::DateTimeOffset updated;
    User author;
    DeviceContent content;

    void Reset();
    // False for an element not named "entry", one without child elements, or
    // one with a nested part that does not read.
    bool Parse(const tinyxml2::XMLElement* pEntry);
};

} // namespace ResponseEntity
