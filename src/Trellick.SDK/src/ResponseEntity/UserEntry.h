#pragma once

#include <string>
#include <vector>

#include "ResponseEntity/EntryLink.h"
#include "ResponseEntity/User.h"
#include "ResponseEntity/VCard.h"
#include "Trellick/SDK/DateTimeOffset.h"

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// One member of a company account: an Atom entry whose content is its vCard.
struct UserEntry
{
    explicit UserEntry(const tinyxml2::XMLElement* pEntry = nullptr);

    std::string title; // the user's id
    std::string id;
    std::vector<EntryLink> links;
    User author;
    Trellick::SDK::DateTimeOffset updated;
    VCard content;

    // Reads an "entry" element; false for another element, an entry without
    // children or one whose content is not an XHTML vCard.
    bool Parse(const tinyxml2::XMLElement* pEntry);
    // Appends the entry's children (no links) to pEntry; false when the title,
    // the id, the date or the vCard's formatted name is missing or invalid.
    bool Save(tinyxml2::XMLElement* pEntry) const;
};

} // namespace ResponseEntity
