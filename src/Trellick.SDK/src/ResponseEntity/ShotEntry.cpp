/*
 * Reads one shot entry by walking its children once and passing each to the reader for its name.
 * Texts and dates are read here, the structured parts by their own Parse, and of those only
 * "content" can fail the entry.
 */
#include "ResponseEntity/ShotEntry.h"

#include <cstring>

#include <tinyxml2.h>

#include "DateTimeText.h"
#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

void ShotEntry::Reset()
{
    *this = ShotEntry();
}

bool ShotEntry::Parse(const tinyxml2::XMLElement* pEntry)
{
    Reset();
    if (std::strcmp(pEntry->Name(), "entry") != 0 || pEntry->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pEntry->FirstChildElement(); pChild;
         pChild = pChild->NextSiblingElement())
    {
        const char* name = pChild->Name();
        std::string text;
        // Some tests below join the name with the read itself. When an "updated" gives no text,
        // the chain runs on, finds no other match and skips the element.
        if (std::strcmp(name, "title") == 0)
            ReadText(pChild, title);
        else if (std::strcmp(name, "link") == 0)
            link.Parse(pChild);
        else if (std::strcmp(name, "icon") == 0)
            icon.Parse(pChild);
        else if (std::strcmp(name, "id") == 0)
            ReadText(pChild, id);
        else if (std::strcmp(name, "updated") == 0 && ReadText(pChild, text))
            Trellick::SDK::Util::ParseDateTimeOffset(text.c_str(), updated, "T", true);
        else if (std::strcmp(name, "published") == 0 && ReadText(pChild, text))
            Trellick::SDK::Util::ParseDateTimeOffset(text.c_str(), published, "T", true);
        else if (std::strcmp(name, "author") == 0)
            author.Parse(pChild);
        else if (std::strcmp(name, "category") == 0)
            category.Parse(pChild);
        else if (std::strcmp(name, "content") == 0 && !content.Parse(pChild))
            return false;
    }
    // Also reached when there is no "content" child at all; content then keeps its default state.
    return true;
}

} // namespace ResponseEntity
