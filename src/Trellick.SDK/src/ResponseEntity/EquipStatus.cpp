/*
 * Reads a device's status: a date, then four nested parts that each have their own Parse. Missing
 * parts are accepted and stay at their defaults, but one that is present and fails makes the whole
 * status fail.
 */
#include "ResponseEntity/EquipStatus.h"

#include <cstring>

#include <tinyxml2.h>

#include "DateTimeText.h"
#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

void EquipStatus::Reset()
{
    *this = EquipStatus();
}

bool EquipStatus::Parse(const tinyxml2::XMLElement* pStatus)
{
    Reset();
    if (std::strcmp(pStatus->Name(), "status") != 0 || pStatus->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pStatus->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        const char* tag = pChild->Name();
        if (std::strcmp(tag, "update") == 0)
        {
            // An "update" without content is skipped, leaving the default date.
            std::string text;
            if (ReadText(pChild, text))
                Trellick::SDK::Util::ParseDateTimeOffset(text.c_str(), update, "T", true);
        }
        else if (std::strcmp(tag, "summary") == 0 && !summary.Parse(pChild))
            return false;
        else if (std::strcmp(tag, "properties") == 0 && !properties.Parse(pChild))
            return false;
        else if (std::strcmp(tag, "streaming") == 0 && !streaming.Parse(pChild))
            return false;
        else if (std::strcmp(tag, "ftp") == 0 && !ftp.Parse(pChild))
            return false;
    }
    // Set last, after every early return, so that a version of "1.0" marks a complete reading;
    // Reset has emptied it for the failing paths.
    version = "1.0";
    return true;
}

} // namespace ResponseEntity
