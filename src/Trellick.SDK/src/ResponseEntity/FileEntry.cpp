/*
 * Fills a file record from one feed entry, taking title, id and update time from child texts, and
 * the content's type and source from attributes.
 */
#include "ResponseEntity/FileEntry.h"

#include <cstring>

#include <tinyxml2.h>

#include "DateTimeText.h"
#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

// The record is replaced before the element is checked, so false leaves it empty.
bool FileEntry::Parse(const tinyxml2::XMLElement* pEntry)
{
    *this = FileEntry();
    if (std::strcmp(pEntry->Name(), "entry") != 0 || pEntry->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pEntry->FirstChildElement(); pChild;
         pChild = pChild->NextSiblingElement())
    {
        const char* name = pChild->Name();
        std::string text;
        if (std::strcmp(name, "title") == 0)
            ReadText(pChild, title);
        else if (std::strcmp(name, "id") == 0)
            ReadText(pChild, id);
        else if (std::strcmp(name, "updated") == 0 && ReadText(pChild, text))
            Trellick::SDK::Util::ParseDateTimeOffset(text.c_str(), updated, "T", true);
        else if (std::strcmp(name, "content") == 0)
        {
            // Attribute gives null when the attribute is absent, and a std::string must not be
            // assigned null.
            if (const char* type = pChild->Attribute("type"))
                contentType = type;
            if (const char* source = pChild->Attribute("src"))
                contentSource = source;
        }
    }
    return true;
}

} // namespace ResponseEntity
