/*
 * Reads the "Text" of a "Memo" element into text through ReadTextGroup.
 */
#include "ResponseEntity/ClipMetaMemo.h"

#include "ResponseEntity/MetadataText.h"

namespace ResponseEntity {

bool ClipMetaMemo::Parse(const tinyxml2::XMLElement* pElement)
{
    return ReadTextGroup(pElement, "Memo", {{"Text", &text}});
}

} // namespace ResponseEntity
