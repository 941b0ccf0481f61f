/*
 * Reads the "properties" part of a device's status, with each known child copied as text into its
 * field. Unknown children are skipped, and missing ones leave their fields empty.
 */
#include "ResponseEntity/EquipStatusProperties.h"

#include <cstring>

#include <tinyxml2.h>

#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

void EquipStatusProperties::Reset()
{
    *this = EquipStatusProperties();
}

bool EquipStatusProperties::Parse(const tinyxml2::XMLElement* pProperties)
{
    Reset();
    // An element with only text inside counts as having no child elements and is rejected.
    if (std::strcmp(pProperties->Name(), "properties") != 0 || pProperties->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pProperties->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        const char* tag = pChild->Name();
        // ReadText's result is ignored on purpose of tolerance: an empty "battery" element leaves
        // the field empty without failing the reading. A repeated tag overwrites the earlier value
        // unless the repeat is empty.
        if (std::strcmp(tag, "activities") == 0)
            ReadText(pChild, activities);
        else if (std::strcmp(tag, "media_serial") == 0)
            ReadText(pChild, mediaSerial);
        else if (std::strcmp(tag, "media_type") == 0)
            ReadText(pChild, mediaType);
        else if (std::strcmp(tag, "media_remain") == 0)
            ReadText(pChild, mediaRemain);
        else if (std::strcmp(tag, "battery") == 0)
            ReadText(pChild, battery);
        else if (std::strcmp(tag, "altitude") == 0)
            ReadText(pChild, altitude);
        else if (std::strcmp(tag, "longitude") == 0)
            ReadText(pChild, longitude);
        else if (std::strcmp(tag, "latitude") == 0)
            ReadText(pChild, latitude);
        else if (std::strcmp(tag, "gps_source") == 0)
            ReadText(pChild, gpsSource);
    }
    return true;
}

} // namespace ResponseEntity
