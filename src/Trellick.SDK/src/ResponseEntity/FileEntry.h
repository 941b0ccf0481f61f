#pragma once

#include <string>

#include "Trellick/SDK/DateTimeOffset.h"

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// One entry of a clip's file feed.
struct FileEntry
{
    std::string title;
    std::string id;
    std::string contentType;
    Trellick::SDK::DateTimeOffset updated;
    std::string contentSource;

    // False for an element that is no "entry" or has no child element.
    bool Parse(const tinyxml2::XMLElement* pEntry);
};

} // namespace ResponseEntity
