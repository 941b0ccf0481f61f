/*
 * Builds a metadata feed from a run of sibling elements and hands each "entry" to MetadataEntry.
 * It starts at the first child, not at the feed element itself.
 */
#include "ResponseEntity/MetadataFeed.h"

#include <tinyxml2.h>

#include "ResponseEntity/ElementText.h"
#include "ResponseEntity/MetadataText.h"

namespace ResponseEntity {

bool MetadataFeed::Parse(const tinyxml2::XMLElement* pFirst)
{
    Reset();
    for (const tinyxml2::XMLElement* pChild = pFirst; pChild != nullptr; pChild = pChild->NextSiblingElement())
    {
        if (IsNamed(pChild, "title"))
            ReadText(pChild, title);
        else if (IsNamed(pChild, "id"))
            ReadText(pChild, id);
        else if (IsNamed(pChild, "updated"))
            ReadDateTime(pChild, updated);
        else if (IsNamed(pChild, "link"))
        {
            links.emplace_back();
            links.back().Parse(pChild);
        }
        else if (IsNamed(pChild, "author"))
            author.Parse(pChild);
        else if (IsNamed(pChild, "entry"))
        {
            MetadataEntry entry;
            // The entry is added only once it has read completely. On failure the entries before
            // it stay in the list and the siblings after it are not looked at.
            if (!entry.Parse(pChild))
                return false;
            entries.push_back(std::move(entry));
        }
    }
    return true;
}

void MetadataFeed::Reset()
{
    *this = MetadataFeed();
}

} // namespace ResponseEntity
