/*
 * Helpers for reading metadata: matching an element's name, copying child texts into strings the
 * caller owns, and converting a date text. ReadTextGroup uses IsNamed both to check its own
 * element and to find the field for a child.
 */
#include "ResponseEntity/MetadataText.h"

#include <cstring>

#include <tinyxml2.h>

#include "DateTimeText.h"
#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

bool ReadTextGroup(const tinyxml2::XMLElement* pElement, const char* ownName, std::initializer_list<TextField> fields)
{
    for (const TextField& field : fields)
        field.value->clear();
    if (!IsNamed(pElement, ownName) || pElement->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        for (const TextField& field : fields)
        {
            if (IsNamed(pChild, field.name))
            {
                ReadText(pChild, *field.value);
                // The first field with a matching name takes the text; a second one of the same
                // name would stay empty.
                break;
            }
        }
    }
    return true;
}

void ReadDateTime(const tinyxml2::XMLElement* pElement, Trellick::SDK::DateTimeOffset& value)
{
    std::string text;
    if (ReadText(pElement, text))
        Trellick::SDK::Util::ParseDateTimeOffset(text.c_str(), value, "T", true);
}

bool IsNamed(const tinyxml2::XMLElement* pElement, const char* name)
{
    // The null tests come first, so a null element simply matches no name.
    return pElement != nullptr && pElement->Value() != nullptr && std::strcmp(pElement->Value(), name) == 0;
}

} // namespace ResponseEntity
