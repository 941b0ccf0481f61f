/*
 * Reads a summary's "Status" through ReadTextGroup, keeping the progress as text.
 */
#include "ResponseEntity/EntrySummaryStatus.h"

#include "ResponseEntity/MetadataText.h"

namespace ResponseEntity {

bool EntrySummaryStatus::Parse(const tinyxml2::XMLElement* pElement)
{
    return ReadTextGroup(pElement, "Status", {{"Progress", &progress}, {"error", &error}, {"message", &message}});
}

} // namespace ResponseEntity
