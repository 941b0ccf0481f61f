#pragma once

#include "Element/ElementListOf.h"
#include "Entry/EntryLinkElement.h"

namespace Trellick::SDK {

// The links of a clip entry.
class EntryLinkElementList : public ElementListOf<EntryLinkElement>
{
public:
    explicit EntryLinkElementList(IDataElement* pParent) : ElementListOf("EntryLinkElementList", DataElementType::EntryLinkList, pParent) {}
};

} // namespace Trellick::SDK
