#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The attributes of an entry's "category" element.
struct EntryCategory
{
    std::string scheme;
    std::string term;
    std::string options;

    // Empties the fields, then reads the attributes when the element is a
    // "category"; answers whether it was one.
    bool Parse(const tinyxml2::XMLElement* pElement);
};

} // namespace ResponseEntity
