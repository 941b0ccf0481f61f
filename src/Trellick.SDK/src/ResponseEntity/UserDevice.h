#pragma once

#include <string>
#include <vector>

#include "ResponseEntity/DeviceContent.h"
#include "ResponseEntity/DeviceEntry.h"
#include "ResponseEntity/EntryLink.h"
#include "ResponseEntity/User.h"
#include "Trellick/SDK/DateTimeOffset.h"

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// One entry of a member's camcorder feed.
struct UserDevice
{
    std::string title;
    std::vector<EntryLink> links;
    User author;
    Trellick::SDK::DateTimeOffset updated;
    std::string id;
    std::vector<DeviceEntry> entries;
    DeviceContent content;

    void Reset();
    // False for an entry without child elements or with a link, author,
    // nested entry or content that does not read.
    bool Parse(const tinyxml2::XMLElement* pEntry);
};

} // namespace ResponseEntity
