/*
 * Reads a shoot's "Location" through ReadTextGroup; altitude, longitude and latitude are kept as
 * strings, with no conversion to numbers here.
 */
#include "ResponseEntity/ClipMetaShootLocation.h"

#include "ResponseEntity/MetadataText.h"

namespace ResponseEntity {

bool ClipMetaShootLocation::Parse(const tinyxml2::XMLElement* pElement)
{
    return ReadTextGroup(pElement, "Location",
                         {{"PlaceName", &placeName},
                          {"Altitude", &altitude},
                          {"Longitude", &longitude},
                          {"Latitude", &latitude}});
}

} // namespace ResponseEntity
