/*
 * Reads the "Creator" text of an "Access" element into creator and returns what ReadTextGroup
 * reports.
 */
#include "ResponseEntity/ClipMetaAccess.h"

#include "ResponseEntity/MetadataText.h"

namespace ResponseEntity {

bool ClipMetaAccess::Parse(const tinyxml2::XMLElement* pElement)
{
    return ReadTextGroup(pElement, "Access", {{"Creator", &creator}});
}

} // namespace ResponseEntity
