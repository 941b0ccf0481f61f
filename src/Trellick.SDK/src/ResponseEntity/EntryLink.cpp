/*
 * Reads a link's four known attributes into strings.
 */
#include "ResponseEntity/EntryLink.h"

#include <cstring>

#include <tinyxml2.h>

namespace ResponseEntity {

// The element's name is not checked and the result is true in every case, so the caller has to
// pick the right element. A missing attribute shows up as an empty field.
bool EntryLink::Parse(const tinyxml2::XMLElement* pLink)
{
    // Emptied first, since the loop assigns only the attributes that are present.
    rel.clear();
    href.clear();
    src.clear();
    type.clear();
    for (const tinyxml2::XMLAttribute* pAttribute = pLink->FirstAttribute(); pAttribute != nullptr;
         pAttribute = pAttribute->Next())
    {
        const char* name = pAttribute->Name();
        if (std::strcmp(name, "rel") == 0)
            rel = pAttribute->Value();
        else if (std::strcmp(name, "href") == 0)
            href = pAttribute->Value();
        else if (std::strcmp(name, "src") == 0)
            src = pAttribute->Value();
        else if (std::strcmp(name, "type") == 0)
            type = pAttribute->Value();
    }
    return true;
}

} // namespace ResponseEntity
