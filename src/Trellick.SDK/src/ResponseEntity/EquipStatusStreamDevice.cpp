/*
 * Reads the "device" element inside the streaming status into strings. It is the deepest part of
 * the device tree, and EquipStatusStreaming::Parse passes its failure on to the parsers above.
 */
#include "ResponseEntity/EquipStatusStreamDevice.h"

#include <cstring>

#include <tinyxml2.h>

#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

void EquipStatusStreamDevice::Reset()
{
    *this = EquipStatusStreamDevice();
}

bool EquipStatusStreamDevice::Parse(const tinyxml2::XMLElement* pDevice)
{
    Reset();
    // An empty "device" is an error here, whereas leaving the element out of "streaming"
    // altogether is not.
    if (std::strcmp(pDevice->Name(), "device") != 0 || pDevice->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pDevice->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        const char* tag = pChild->Name();
        // Tag names are compared whole and with case, so "Vendor" is skipped as unknown. Battery
        // level, intensity and bitrates stay text, and a caller that needs numbers must convert
        // them.
        if (std::strcmp(tag, "vendor") == 0)
            ReadText(pChild, vendor);
        else if (std::strcmp(tag, "serial") == 0)
            ReadText(pChild, serial);
        else if (std::strcmp(tag, "message") == 0)
            ReadText(pChild, message);
        else if (std::strcmp(tag, "rtmp_status") == 0)
            ReadText(pChild, rtmpStatus);
        else if (std::strcmp(tag, "type") == 0)
            ReadText(pChild, type);
        else if (std::strcmp(tag, "current") == 0)
            ReadText(pChild, current);
        else if (std::strcmp(tag, "battery") == 0)
            ReadText(pChild, battery);
        else if (std::strcmp(tag, "intensity") == 0)
            ReadText(pChild, intensity);
        else if (std::strcmp(tag, "bitrate_up") == 0)
            ReadText(pChild, bitrateUp);
        else if (std::strcmp(tag, "bitrate_down") == 0)
            ReadText(pChild, bitrateDown);
    }
    return true;
}

} // namespace ResponseEntity
