#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The value of the element's first child node into out; an element without
// children leaves out as it was. Returns whether out was set.
bool ReadText(const tinyxml2::XMLElement* pElement, std::string& out);

// The number at the start of text as atoi reads it (blanks, a sign, digits);
// no digits give 0, values beyond int are clamped.
int ToInt(const char* text);

} // namespace ResponseEntity
