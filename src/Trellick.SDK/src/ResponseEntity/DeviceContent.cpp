/*
 * Reads the "content" of a device entry: the type as text and the equipment through
 * Equipment::Parse, whose failure becomes the failure of the content.
 */
#include "ResponseEntity/DeviceContent.h"

#include <cstring>

#include <tinyxml2.h>

#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

// Assigning a fresh object also empties the nested equipment and the status inside it.
void DeviceContent::Reset()
{
    *this = DeviceContent();
}

bool DeviceContent::Parse(const tinyxml2::XMLElement* pContent)
{
    Reset();
    if (std::strcmp(pContent->Name(), "content") != 0 || pContent->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pContent->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        const char* tag = pChild->Name();
        // An empty "type" is accepted and leaves the field empty.
        if (std::strcmp(tag, "type") == 0)
            ReadText(pChild, type);
        else if (std::strcmp(tag, "quorequipment") == 0 && !equipment.Parse(pChild))
            return false;
    }
    return true;
}

} // namespace ResponseEntity
