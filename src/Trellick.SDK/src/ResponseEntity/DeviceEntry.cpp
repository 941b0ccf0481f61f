/*
 * Reads one device entry and, through its content, the whole tree of equipment and status below
 * it. A nested failure travels all the way up: an empty "device" element inside the streaming
 * status makes this Parse return false as well.
 */
#include "ResponseEntity/DeviceEntry.h"

#include <cstring>

#include <tinyxml2.h>

#include "DateTimeText.h"
#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

void DeviceEntry::Reset()
{
    *this = DeviceEntry();
}

bool DeviceEntry::Parse(const tinyxml2::XMLElement* pEntry)
{
    // Resetting first means that fields whose elements are absent end up with their defaults.
    Reset();
    if (std::strcmp(pEntry->Name(), "entry") != 0 || pEntry->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pEntry->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        const char* tag = pChild->Name();
        if (std::strcmp(tag, "title") == 0)
            ReadText(pChild, title);
        else if (std::strcmp(tag, "id") == 0)
            ReadText(pChild, id);
        else if (std::strcmp(tag, "updated") == 0)
        {
            // The date goes through a local string because updated is not text; without text,
            // updated keeps its default and the entry can still succeed.
            std::string text;
            if (ReadText(pChild, text))
                Trellick::SDK::Util::ParseDateTimeOffset(text.c_str(), updated, "T", true);
        }
        else if (std::strcmp(tag, "author") == 0 && !author.Parse(pChild))
            return false;
        else if (std::strcmp(tag, "content") == 0 && !content.Parse(pChild))
            return false;
    }
    return true;
}

} // namespace ResponseEntity
