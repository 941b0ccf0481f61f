#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The "Expiration" of a metadata entry's content.
struct ContentExpiration
{
    std::string recordHours;
    std::string deadline;

    bool Parse(const tinyxml2::XMLElement* pElement);
};

} // namespace ResponseEntity
