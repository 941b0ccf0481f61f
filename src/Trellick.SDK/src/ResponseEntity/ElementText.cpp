/*
 * Small helpers that take text out of an XML element and turn text into a clamped int.
 */
#include "ResponseEntity/ElementText.h"

#include <climits>
#include <cstdlib>

#include <tinyxml2.h>

namespace ResponseEntity {

bool ReadText(const tinyxml2::XMLElement* pElement, std::string& out)
{
    // For an element holding 12, the first child is the text node with value "12".
    const tinyxml2::XMLNode* pChild = pElement->FirstChild();
    if (pChild == nullptr || pChild->Value() == nullptr)
        return false;
    out = pChild->Value();
    return true;
}

int ToInt(const char* text)
{
    if (text == nullptr)
        return 0;
    // Parsed in 64 bits so that the range checks work: "3000000000" becomes INT_MAX instead of
    // wrapping.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace ResponseEntity
