#pragma once

#include "Element/DataElementList.h"

namespace Trellick::SDK {

// A list whose children are TElement objects.
template <class TElement>
class ElementListOf : public DataElementList
{
public:
    using DataElementList::DataElementList;

protected:
    DataElement* OnCreateElement() override { return new TElement(AsElement()); }
};

} // namespace Trellick::SDK
