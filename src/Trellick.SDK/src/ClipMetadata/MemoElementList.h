#pragma once

#include "Element/ElementListOf.h"
#include "ClipMetadata/MemoElement.h"

namespace Trellick::SDK {

// The memos of a clip's metadata.
class MemoElementList : public ElementListOf<MemoElement>
{
public:
    explicit MemoElementList(IDataElement* pParent) : ElementListOf("MemoElementList", DataElementType::MemoList, pParent) {}
};

} // namespace Trellick::SDK
