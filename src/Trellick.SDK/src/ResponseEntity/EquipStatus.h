#pragma once

#include <string>

#include "ResponseEntity/EquipStatusFtp.h"
#include "ResponseEntity/EquipStatusProperties.h"
#include "ResponseEntity/EquipStatusStreaming.h"
#include "ResponseEntity/EquipStatusSummary.h"
#include "Trellick/SDK/DateTimeOffset.h"

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// A camcorder's status. version is not read from the XML: it is "1.0"
// after a successful reading and empty otherwise.
struct EquipStatus
{
    std::string version;
    Trellick::SDK::DateTimeOffset update;
    EquipStatusSummary summary;
    EquipStatusProperties properties;
    EquipStatusStreaming streaming;
    EquipStatusFtp ftp;

    void Reset();
    // False for an element not named "status", one without child elements, or
    // one with a nested part that does not read.
    bool Parse(const tinyxml2::XMLElement* pStatus);
};

} // namespace ResponseEntity
