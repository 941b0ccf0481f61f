/*
 * Reads a camcorder record whose element may hold nested entries, so it has the shape of a feed as
 * much as of an entry. Links and nested entries are collected in document order, and a part that
 * fails to read ends the whole parse.
 */
#include "ResponseEntity/UserDevice.h"

#include <cstring>

#include <tinyxml2.h>

#include "DateTimeText.h"
#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

void UserDevice::Reset()
{
    *this = UserDevice();
}

bool UserDevice::Parse(const tinyxml2::XMLElement* pEntry)
{
    Reset();
    // Only the presence of a child element is required; the element's own name is not checked.
    if (pEntry->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pEntry->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        const char* tag = pChild->Name();
        // Where a test joins the name with Parse, success makes it false. The chain then runs on
        // without another match, and the loop goes to the next child.
        if (std::strcmp(tag, "title") == 0)
            ReadText(pChild, title);
        else if (std::strcmp(tag, "link") == 0)
        {
            EntryLink link;
            if (!link.Parse(pChild))
                return false;
            links.push_back(link);
        }
        else if (std::strcmp(tag, "author") == 0 && !author.Parse(pChild))
            return false;
        else if (std::strcmp(tag, "updated") == 0)
        {
            std::string text;
            if (ReadText(pChild, text))
                Trellick::SDK::Util::ParseDateTimeOffset(text.c_str(), updated, "T", true);
        }
        else if (std::strcmp(tag, "id") == 0)
            ReadText(pChild, id);
        else if (std::strcmp(tag, "entry") == 0)
        {
            DeviceEntry entry;
            // Entries read before the failing one stay in the list.
            if (!entry.Parse(pChild))
                return false;
            entries.push_back(entry);
        }
        else if (std::strcmp(tag, "content") == 0 && !content.Parse(pChild))
            return false;
    }
    return true;
}

} // namespace ResponseEntity
