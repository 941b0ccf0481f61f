/*
 * Reads a clip's "News" element by handing ReadTextGroup a table that pairs child names with
 * fields.
 */
#include "ResponseEntity/ClipMetaNews.h"

#include "ResponseEntity/MetadataText.h"

namespace ResponseEntity {

bool ClipMetaNews::Parse(const tinyxml2::XMLElement* pElement)
{
    return ReadTextGroup(pElement, "News", {{"Reporter", &reporter}, {"Purpose", &purpose}, {"Object", &object}});
}

} // namespace ResponseEntity
