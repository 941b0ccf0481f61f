/*
 * Reads a metadata entry's "content" by passing its children to the expiration and clip metadata
 * parsers.
 */
#include "ResponseEntity/EntryContent.h"

#include <tinyxml2.h>

#include "ResponseEntity/MetadataText.h"

namespace ResponseEntity {

bool EntryContent::Parse(const tinyxml2::XMLElement* pElement)
{
    expiration = ContentExpiration();
    // This Reset matters: ClipMetadata::Parse keeps its two flags, so without it they would carry
    // over from an earlier content.
    clipMetadata.Reset();
    if (!IsNamed(pElement, "content") || pElement->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        if (IsNamed(pChild, "Expiration") && !expiration.Parse(pChild))
            return false;
        if (IsNamed(pChild, "ClipMetadata") && !clipMetadata.Parse(pChild))
            return false;
    }
    return true;
}

} // namespace ResponseEntity
