#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The "Scenario" part of a metadata entry's clip metadata.
struct ClipMetaScenario
{
    std::string programName;
    std::string sceneNo;
    std::string takeNo;

    bool Parse(const tinyxml2::XMLElement* pElement);
};

} // namespace ResponseEntity
