/*
 * Reads the "quorequipment" element: eight descriptive texts and the nested status. It links
 * DeviceContent, which calls it, with EquipStatus, and a failing status makes both this Parse and
 * the content's Parse return false.
 */
#include "ResponseEntity/Equipment.h"

#include <cstring>

#include <tinyxml2.h>

#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

void Equipment::Reset()
{
    *this = Equipment();
}

bool Equipment::Parse(const tinyxml2::XMLElement* pEquipment)
{
    Reset();
    // The element must not be null, as its name is read without a check.
    if (std::strcmp(pEquipment->Name(), "quorequipment") != 0 || pEquipment->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pEquipment->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        const char* tag = pChild->Name();
        // Whole-name comparison keeps "firmware", "firmware_version" and "version" apart whatever
        // their order in this chain. A missing "status" is accepted, and its version then stays
        // empty.
        if (std::strcmp(tag, "name") == 0)
            ReadText(pChild, name);
        else if (std::strcmp(tag, "type") == 0)
            ReadText(pChild, type);
        else if (std::strcmp(tag, "network_id") == 0)
            ReadText(pChild, networkId);
        else if (std::strcmp(tag, "serial") == 0)
            ReadText(pChild, serial);
        else if (std::strcmp(tag, "firmware") == 0)
            ReadText(pChild, firmware);
        else if (std::strcmp(tag, "firmware_version") == 0)
            ReadText(pChild, firmwareVersion);
        else if (std::strcmp(tag, "version") == 0)
            ReadText(pChild, version);
        else if (std::strcmp(tag, "action") == 0)
            ReadText(pChild, action);
        else if (std::strcmp(tag, "status") == 0 && !status.Parse(pChild))
            return false;
    }
    return true;
}

} // namespace ResponseEntity
