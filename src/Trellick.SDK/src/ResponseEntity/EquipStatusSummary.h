#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The summary part of a camcorder's status.
struct EquipStatusSummary
{
    std::string version;
    std::string availableFunctions;
    std::string enabledFunctions;
    std::string user;
    std::string customizedBits;

    void Reset();
    // False for an element not named "summary", one without child elements, or
    // one with a nested part that does not read.
    bool Parse(const tinyxml2::XMLElement* pSummary);
};

} // namespace ResponseEntity
