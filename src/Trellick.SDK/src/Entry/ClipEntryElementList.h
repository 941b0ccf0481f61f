#pragma once

#include "Element/ElementListOf.h"
#include "Entry/ClipEntryElement.h"

namespace Trellick::SDK {

// The clips that a shot's clip feed lists.
class ClipEntryElementList : public ElementListOf<ClipEntryElement>
{
public:
    explicit ClipEntryElementList(IDataElement* pParent) : ElementListOf("ClipEntryElementList", DataElementType::ClipEntryList, pParent) {}
};

} // namespace Trellick::SDK
