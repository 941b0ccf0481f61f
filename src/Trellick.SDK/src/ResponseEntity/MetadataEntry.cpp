/*
 * Reads an Atom metadata entry by giving each child to the reader for its kind: plain texts and
 * dates go through the shared helpers, structured parts through their own Parse. Once the element
 * itself is accepted, only "content" and "summary" can fail it.
 */
#include "ResponseEntity/MetadataEntry.h"

#include <tinyxml2.h>

#include "ResponseEntity/ElementText.h"
#include "ResponseEntity/MetadataText.h"

namespace ResponseEntity {

bool MetadataEntry::Parse(const tinyxml2::XMLElement* pElement)
{
    Reset();
    if (!IsNamed(pElement, "entry") || pElement->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        if (IsNamed(pChild, "title"))
            ReadText(pChild, title);
        else if (IsNamed(pChild, "link"))
            link.Parse(pChild);
        else if (IsNamed(pChild, "id"))
            ReadText(pChild, id);
        else if (IsNamed(pChild, "updated"))
            ReadDateTime(pChild, updated);
        else if (IsNamed(pChild, "published"))
            ReadDateTime(pChild, published);
        else if (IsNamed(pChild, "author"))
            author.Parse(pChild);
        else if (IsNamed(pChild, "contributor"))
        {
            // Each contributor gets its own record, built in place, while a repeated "author"
            // replaces the one before.
            contributors.emplace_back();
            contributors.back().Parse(pChild);
        }
        else if (IsNamed(pChild, "category"))
            category.Parse(pChild);
        else if (IsNamed(pChild, "content"))
        {
            // Fields read before this child stay filled on failure, so false does not mean an
            // empty record.
            if (!content.Parse(pChild))
                return false;
        }
        else if (IsNamed(pChild, "summary"))
        {
            if (!summary.Parse(pChild))
                return false;
        }
    }
    return true;
}

void MetadataEntry::Reset()
{
    *this = MetadataEntry();
}

} // namespace ResponseEntity
