/*
 * Reads the "summary" part of a device's status into strings. This is a different element from the
 * metadata entry's summary that EntrySummary reads, though both are named "summary".
 */
#include "ResponseEntity/EquipStatusSummary.h"

#include <cstring>

#include <tinyxml2.h>

#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

void EquipStatusSummary::Reset()
{
    *this = EquipStatusSummary();
}

bool EquipStatusSummary::Parse(const tinyxml2::XMLElement* pSummary)
{
    // Needed because the loop writes only fields whose tags are present with content.
    Reset();
    if (std::strcmp(pSummary->Name(), "summary") != 0 || pSummary->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pSummary->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        const char* tag = pChild->Name();
        // The order of the children does not matter, as each is matched by name.
        if (std::strcmp(tag, "version") == 0)
            ReadText(pChild, version);
        else if (std::strcmp(tag, "available_functions") == 0)
            ReadText(pChild, availableFunctions);
        else if (std::strcmp(tag, "enabled_functions") == 0)
            ReadText(pChild, enabledFunctions);
        else if (std::strcmp(tag, "user") == 0)
            ReadText(pChild, user);
        else if (std::strcmp(tag, "customized_bits") == 0)
            ReadText(pChild, customizedBits);
    }
    return true;
}

} // namespace ResponseEntity
