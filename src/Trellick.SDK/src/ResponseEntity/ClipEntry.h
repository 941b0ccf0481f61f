#pragma once

#include <string>
#include <vector>

#include "ResponseEntity/ClipContent.h"
#include "ResponseEntity/EntryCategory.h"
#include "ResponseEntity/EntryLink.h"
#include "ResponseEntity/User.h"
#include "Trellick/SDK/DateTimeOffset.h"

namespace ResponseEntity {

// One entry of a shot's clip feed.
struct ClipEntry
{
    std::string title;
    std::vector<EntryLink> links;
    std::string id;
    Trellick::SDK::DateTimeOffset updated;
    Trellick::SDK::DateTimeOffset published;
    User author;
    EntryCategory category;
    ClipContent content;

    void Reset();
    // False for an element that is no "entry", has no child element, or whose
    // "content" holds no clip-metadata document.
    bool Parse(const tinyxml2::XMLElement* pEntry);
};

} // namespace ResponseEntity
