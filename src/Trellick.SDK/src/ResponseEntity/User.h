#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// An Atom person element (author, contributor).
struct User
{
    std::string name;
    std::string uri;

    bool Parse(const tinyxml2::XMLElement* pPerson);
    // Appends an "author" element to pParent with the name and URI that are not empty.
    bool Save(tinyxml2::XMLElement* pParent) const;
};

} // namespace ResponseEntity
