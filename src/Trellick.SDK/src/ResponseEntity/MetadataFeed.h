#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ResponseEntity/EntryLink.h"
#include "ResponseEntity/MetadataEntry.h"
#include "ResponseEntity/User.h"
#include "Trellick/SDK/DateTimeOffset.h"

namespace ResponseEntity {

// A group of metadata entries with the values of the Atom feed around them.
struct MetadataFeed
{
    std::string title;
    std::vector<EntryLink> links;
    User author;
    Trellick::SDK::DateTimeOffset updated = {};
    std::string id;
    std::vector<MetadataEntry> entries;

    // Reads pFirst and every sibling element after it as the children of an
    // Atom feed. A null element gives an empty record; an entry that does
    // not read gives false.
    bool Parse(const tinyxml2::XMLElement* pFirst);
    void Reset();
};

} // namespace ResponseEntity
