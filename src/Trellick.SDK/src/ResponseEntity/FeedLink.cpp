/*
 * Takes the rel and href attributes of a link element and ignores the others; both strings are
 * emptied first, so a missing attribute reads as empty text.
 */
#include "ResponseEntity/FeedLink.h"

#include <cstring>

#include <tinyxml2.h>

namespace ResponseEntity {

bool FeedLink::Parse(tinyxml2::XMLElement* pLink)
{
    rel.clear();
    href.clear();
    for (const tinyxml2::XMLAttribute* pAttribute = pLink->FirstAttribute(); pAttribute != nullptr;
         pAttribute = pAttribute->Next())
    {
        if (std::strcmp(pAttribute->Name(), "rel") == 0)
            rel = pAttribute->Value();
        else if (std::strcmp(pAttribute->Name(), "href") == 0)
            href = pAttribute->Value();
    }
    return true;
}

} // namespace ResponseEntity
