#pragma once

#include <initializer_list>
#include <string>

#include "Trellick/SDK/DateTimeOffset.h"

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// A text child of a metadata entry part and the record field it goes into.
struct TextField
{
    const char* name;
    std::string* value;
};

// Reads a part of a metadata entry whose children are texts: empties the
// fields, answers false for an element not named ownName or without child
// elements, then reads every child named in fields (others are skipped).
bool ReadTextGroup(const tinyxml2::XMLElement* pElement, const char* ownName, std::initializer_list<TextField> fields);

// The element's text read as "date T time offset"; a text of another shape
// leaves value as the date reader leaves it.
void ReadDateTime(const tinyxml2::XMLElement* pElement, Trellick::SDK::DateTimeOffset& value);

// Whether pElement is named name (exact, case-sensitive).
bool IsNamed(const tinyxml2::XMLElement* pElement, const char* name);

} // namespace ResponseEntity
