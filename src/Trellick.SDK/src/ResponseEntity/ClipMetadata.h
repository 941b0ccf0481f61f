#pragma once

#include <string>

#include "ResponseEntity/ClipMetaAccess.h"
#include "ResponseEntity/ClipMetaMemoList.h"
#include "ResponseEntity/ClipMetaNews.h"
#include "ResponseEntity/ClipMetaScenario.h"
#include "ResponseEntity/ClipMetaShoot.h"

namespace ResponseEntity {

// The "ClipMetadata" block of a metadata entry's content.
struct ClipMetadata
{
    bool confirm = false;
    bool immediate = false;
    std::string metaName;
    std::string userClipName;
    ClipMetaAccess access;
    ClipMetaShoot shoot;
    ClipMetaScenario scenario;
    ClipMetaNews news;
    ClipMetaMemoList memoList;

    // Reads the block; the two flags keep their values when the element has
    // no such attribute.
    bool Parse(const tinyxml2::XMLElement* pElement);
    void Reset();
};

} // namespace ResponseEntity
