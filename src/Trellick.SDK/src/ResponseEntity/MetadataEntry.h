#pragma once

#include <string>
#include <vector>

#include "ResponseEntity/EntryCategory.h"
#include "ResponseEntity/EntryContent.h"
#include "ResponseEntity/EntryLink.h"
#include "ResponseEntity/EntrySummary.h"
#include "ResponseEntity/User.h"
#include "Trellick/SDK/DateTimeOffset.h"

namespace ResponseEntity {

// One metadata entry as the service writes it: an Atom "entry".
struct MetadataEntry
{
    std::string title;
    EntryLink link;
    std::string id;
    Trellick::SDK::DateTimeOffset updated = {};
    Trellick::SDK::DateTimeOffset published = {};
    User author;
    std::vector<User> contributors;
    EntryCategory category;
    EntryContent content;
    EntrySummary summary;

    // False for an element that is not an "entry", has no child elements, or
    // whose "content" or "summary" does not read.
    bool Parse(const tinyxml2::XMLElement* pElement);
    void Reset();
};

} // namespace ResponseEntity
