/*
 * Reads the "ClipMetadata" block: two flags from attributes, two names from child text, and the
 * remaining parts through their own Parse methods. The first nested part that fails ends the
 * reading. What was read up to then stays in the object, so the return value decides whether it is
 * complete.
 */
#include "ResponseEntity/ClipMetadata.h"

#include <cstring>

#include <tinyxml2.h>

#include "ResponseEntity/ElementText.h"
#include "ResponseEntity/MetadataText.h"

namespace ResponseEntity {

namespace {

// A present, non-empty attribute sets the flag: "1" is true, anything else false.
void ReadFlag(const tinyxml2::XMLElement* pElement, const char* name, bool& flag)
{
    const char* value = pElement->Attribute(name);
    // Only the exact text "1" gives true: confirm="true" sets the flag to false, while confirm=""
    // leaves it alone.
    if (value != nullptr && *value != '\0')
        flag = std::strcmp(value, "1") == 0;
}

} // namespace

bool ClipMetadata::Parse(const tinyxml2::XMLElement* pElement)
{
    // Reset puts both flags back to false, so they are saved here and restored after it.
    const bool keptConfirm = confirm;
    const bool keptImmediate = immediate;
    Reset();
    confirm = keptConfirm;
    immediate = keptImmediate;
    if (!IsNamed(pElement, "ClipMetadata"))
        return false;
    // Read before the check for children: a block with attributes but no child elements still
    // updates the flags, though Parse returns false.
    ReadFlag(pElement, "confirm", confirm);
    ReadFlag(pElement, "immediate", immediate);
    if (pElement->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        // Stays true for text fields and unknown children, so neither can make the block fail.
        bool read = true;
        if (IsNamed(pChild, "MetaName"))
            ReadText(pChild, metaName);
        else if (IsNamed(pChild, "UserClipName"))
            ReadText(pChild, userClipName);
        else if (IsNamed(pChild, "Access"))
            read = access.Parse(pChild);
        else if (IsNamed(pChild, "Shoot"))
            read = shoot.Parse(pChild);
        else if (IsNamed(pChild, "Scenario"))
            read = scenario.Parse(pChild);
        else if (IsNamed(pChild, "News"))
            read = news.Parse(pChild);
        else if (IsNamed(pChild, "MemoList"))
            read = memoList.Parse(pChild);
        if (!read)
            return false;
    }
    return true;
}

void ClipMetadata::Reset()
{
    *this = ClipMetadata();
}

} // namespace ResponseEntity
