/*
 * Reads the "streaming" part of a device's status: eight text fields and one nested device. The
 * text fields cannot fail, so after the opening check only the device decides the result.
 */
#include "ResponseEntity/EquipStatusStreaming.h"

#include <cstring>

#include <tinyxml2.h>

#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

// The assignment replaces the nested device too, so no field needs its own clearing.
void EquipStatusStreaming::Reset()
{
    *this = EquipStatusStreaming();
}

bool EquipStatusStreaming::Parse(const tinyxml2::XMLElement* pStreaming)
{
    Reset();
    if (std::strcmp(pStreaming->Name(), "streaming") != 0 || pStreaming->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pStreaming->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        // When the nested device reads well, its condition is false and the loop simply moves on;
        // fields filled before a failing device keep their values.
        const char* tag = pChild->Name();
        if (std::strcmp(tag, "network") == 0)
            ReadText(pChild, network);
        else if (std::strcmp(tag, "version") == 0)
            ReadText(pChild, version);
        else if (std::strcmp(tag, "available_streaming") == 0)
            ReadText(pChild, availableStreaming);
        else if (std::strcmp(tag, "enabled_streaming") == 0)
            ReadText(pChild, enabledStreaming);
        else if (std::strcmp(tag, "ip_address") == 0)
            ReadText(pChild, ipAddress);
        else if (std::strcmp(tag, "port") == 0)
            ReadText(pChild, port);
        else if (std::strcmp(tag, "active") == 0)
            ReadText(pChild, active);
        else if (std::strcmp(tag, "pair") == 0)
            ReadText(pChild, pair);
        else if (std::strcmp(tag, "device") == 0 && !device.Parse(pChild))
            return false;
    }
    return true;
}

} // namespace ResponseEntity
