/*
 * Reads a "category" element, whose data sits in attributes and not in child elements.
 */
#include "ResponseEntity/EntryCategory.h"

#include <cstring>

#include <tinyxml2.h>

namespace ResponseEntity {

bool EntryCategory::Parse(const tinyxml2::XMLElement* pElement)
{
    // Cleared before the name check, so a rejected element also leaves the fields empty.
    scheme.clear();
    term.clear();
    options.clear();
    if (std::strcmp(pElement->Name(), "category") != 0)
        return false;
    // Attributes with other names are skipped; a category without attributes still returns true,
    // with all three fields empty.
    for (const tinyxml2::XMLAttribute* pAttribute = pElement->FirstAttribute(); pAttribute;
         pAttribute = pAttribute->Next())
    {
        if (std::strcmp(pAttribute->Name(), "scheme") == 0)
            scheme = pAttribute->Value();
        else if (std::strcmp(pAttribute->Name(), "term") == 0)
            term = pAttribute->Value();
        else if (std::strcmp(pAttribute->Name(), "options") == 0)
            options = pAttribute->Value();
    }
    return true;
}

} // namespace ResponseEntity
