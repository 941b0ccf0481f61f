#pragma once

#include <string>

#include "ResponseEntity/ClipMetaShootLocation.h"

namespace ResponseEntity {

// The "Shoot" part of a metadata entry's clip metadata.
struct ClipMetaShoot
{
    std::string shooter;
    ClipMetaShootLocation location;

    bool Parse(const tinyxml2::XMLElement* pElement);
};

} // namespace ResponseEntity
