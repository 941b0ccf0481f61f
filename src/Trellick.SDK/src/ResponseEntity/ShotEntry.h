#pragma once

#include <string>

#include "ResponseEntity/ClipContent.h"
#include "ResponseEntity/EntryCategory.h"
#include "ResponseEntity/EntryLink.h"
#include "ResponseEntity/User.h"
#include "Trellick/SDK/DateTimeOffset.h"

namespace ResponseEntity {

// One entry of the shot feed.
struct ShotEntry
{
    std::string title;
    EntryLink link;
    EntryLink icon;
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
