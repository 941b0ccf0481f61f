/*
 * Reads a content's "Expiration" through ReadTextGroup, keeping both the hours and the deadline as
 * text.
 */
#include "ResponseEntity/ContentExpiration.h"

#include "ResponseEntity/MetadataText.h"

namespace ResponseEntity {

bool ContentExpiration::Parse(const tinyxml2::XMLElement* pElement)
{
    return ReadTextGroup(pElement, "Expiration", {{"RecordHours", &recordHours}, {"Deadline", &deadline}});
}

} // namespace ResponseEntity
