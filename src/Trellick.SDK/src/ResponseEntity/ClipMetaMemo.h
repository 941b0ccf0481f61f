#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// A "Memo" of a metadata entry's memo list.
struct ClipMetaMemo
{
    std::string text;

    bool Parse(const tinyxml2::XMLElement* pElement);
};

} // namespace ResponseEntity
