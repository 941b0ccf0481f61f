#pragma once

#include "Element/ElementListOf.h"
#include "Entry/ShotEntryElement.h"

namespace Trellick::SDK {

// The shots that the shot feed lists.
class ShotEntryElementList : public ElementListOf<ShotEntryElement>
{
public:
    explicit ShotEntryElementList(IDataElement* pParent) : ElementListOf("ShotEntryElementList", DataElementType::ShotEntryList, pParent) {}
};

} // namespace Trellick::SDK
