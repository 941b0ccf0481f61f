/*
 * Reads the "summary" of a metadata entry: a nested status plus four texts. Only the status can
 * fail once the element itself is accepted.
 */
#include "ResponseEntity/EntrySummary.h"

#include <tinyxml2.h>

#include "ResponseEntity/ElementText.h"
#include "ResponseEntity/MetadataText.h"

namespace ResponseEntity {

bool EntrySummary::Parse(const tinyxml2::XMLElement* pElement)
{
    Reset();
    if (!IsNamed(pElement, "summary") || pElement->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        if (IsNamed(pChild, "Status"))
        {
            // The status has its own error and message fields, separate from the summary's fields
            // of the same names.
            if (!status.Parse(pChild))
                return false;
        }
        else if (IsNamed(pChild, "Preparing"))
            ReadText(pChild, preparing);
        else if (IsNamed(pChild, "Sent"))
            ReadText(pChild, sent);
        else if (IsNamed(pChild, "error"))
            ReadText(pChild, error);
        else if (IsNamed(pChild, "message"))
            ReadText(pChild, message);
    }
    return true;
}

// Parse calls this first, so a rejected element leaves an empty summary behind.
void EntrySummary::Reset()
{
    *this = EntrySummary();
}

} // namespace ResponseEntity
