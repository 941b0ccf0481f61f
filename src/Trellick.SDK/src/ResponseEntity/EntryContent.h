#pragma once

#include "ResponseEntity/ClipMetadata.h"
#include "ResponseEntity/ContentExpiration.h"

namespace ResponseEntity {

// The "content" of a metadata entry.
struct EntryContent
{
    ContentExpiration expiration;
    ClipMetadata clipMetadata;

    bool Parse(const tinyxml2::XMLElement* pElement);
};

} // namespace ResponseEntity
