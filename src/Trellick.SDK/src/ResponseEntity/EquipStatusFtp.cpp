/*
 * Reads the "ftp" part of a device's status into strings. It has no nested parts, so once the
 * element has the right name and a child element, the result is true.
 */
#include "ResponseEntity/EquipStatusFtp.h"

#include <cstring>

#include <tinyxml2.h>

#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

void EquipStatusFtp::Reset()
{
    *this = EquipStatusFtp();
}

bool EquipStatusFtp::Parse(const tinyxml2::XMLElement* pFtp)
{
    // Clears old values before the checks, so failure leaves the fields empty.
    Reset();
    if (std::strcmp(pFtp->Name(), "ftp") != 0 || pFtp->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pFtp->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        const char* tag = pChild->Name();
        // Counts such as "remained_proxy" are stored as text, not converted.
        if (std::strcmp(tag, "protocol") == 0)
            ReadText(pChild, protocol);
        else if (std::strcmp(tag, "content_notification") == 0)
            ReadText(pChild, contentNotification);
        else if (std::strcmp(tag, "remained_proxy") == 0)
            ReadText(pChild, remainedProxy);
        else if (std::strcmp(tag, "remained_playlist") == 0)
            ReadText(pChild, remainedPlaylist);
    }
    return true;
}

} // namespace ResponseEntity
