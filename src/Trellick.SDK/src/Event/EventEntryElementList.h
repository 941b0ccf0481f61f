#pragma once

#include "Element/ElementListOf.h"
#include "Event/EventEntryElement.h"

namespace Trellick::SDK {

// The events that the event list holds.
class EventEntryElementList : public ElementListOf<EventEntryElement>
{
public:
    explicit EventEntryElementList(IDataElement* pParent) : ElementListOf("EventEntryElementList", DataElementType::EventEntryList, pParent) {}
};

} // namespace Trellick::SDK
