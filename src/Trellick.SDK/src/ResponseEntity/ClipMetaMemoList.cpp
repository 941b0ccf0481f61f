/*
 * Reads a "MemoList" element into the single memo member, handing each "Memo" child to
 * ClipMetaMemo::Parse.
 */
#include "ResponseEntity/ClipMetaMemoList.h"

#include <tinyxml2.h>

#include "ResponseEntity/MetadataText.h"

namespace ResponseEntity {

bool ClipMetaMemoList::Parse(const tinyxml2::XMLElement* pElement)
{
    // Cleared first, so a rejected element leaves no earlier memo behind.
    memo = ClipMetaMemo();
    if (!IsNamed(pElement, "MemoList") || pElement->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pElement->FirstChildElement("Memo"); pChild != nullptr;
         pChild = pChild->NextSiblingElement("Memo"))
    {
        if (!memo.Parse(pChild))
            return false;
    }
    // Also reached when there are children but none is a "Memo"; memo then stays empty.
    return true;
}

} // namespace ResponseEntity
