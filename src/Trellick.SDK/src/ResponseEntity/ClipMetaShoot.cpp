/*
 * Reads the "Shoot" element: the shooter's name as text, the place through the nested location's
 * own Parse.
 */
#include "ResponseEntity/ClipMetaShoot.h"

#include <tinyxml2.h>

#include "ResponseEntity/ElementText.h"
#include "ResponseEntity/MetadataText.h"

namespace ResponseEntity {

bool ClipMetaShoot::Parse(const tinyxml2::XMLElement* pElement)
{
    // Cleared first, so that a reused object keeps nothing from an earlier element.
    shooter.clear();
    location = ClipMetaShootLocation();
    if (!IsNamed(pElement, "Shoot") || pElement->FirstChildElement() == nullptr)
        return false;
    for (const tinyxml2::XMLElement* pChild = pElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        // A "Shooter" without content leaves the field empty and is accepted; only "Location" can
        // fail here.
        if (IsNamed(pChild, "Shooter"))
            ReadText(pChild, shooter);
        else if (IsNamed(pChild, "Location") && !location.Parse(pChild))
            return false;
    }
    return true;
}

} // namespace ResponseEntity
