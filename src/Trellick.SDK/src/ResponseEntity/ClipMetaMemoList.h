#pragma once

#include "ResponseEntity/ClipMetaMemo.h"

namespace ResponseEntity {

// The "MemoList" of a metadata entry's clip metadata: the last of its memos.
struct ClipMetaMemoList
{
    ClipMetaMemo memo;

    bool Parse(const tinyxml2::XMLElement* pElement);
};

} // namespace ResponseEntity
