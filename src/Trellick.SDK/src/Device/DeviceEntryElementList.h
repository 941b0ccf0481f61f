#pragma once

#include "Device/DeviceEntryElement.h"
#include "Element/ElementListOf.h"

namespace Trellick::SDK {

// The camcorder entries of a device list.
class DeviceEntryElementList : public ElementListOf<DeviceEntryElement>
{
public:
    explicit DeviceEntryElementList(IDataElement* pParent) : ElementListOf("DeviceEntryList", DataElementType::DeviceEntryList, pParent) {}
};

} // namespace Trellick::SDK
