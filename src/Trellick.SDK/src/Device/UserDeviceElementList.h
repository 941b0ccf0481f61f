#pragma once

#include "Device/UserDeviceElement.h"
#include "Element/ElementListOf.h"

namespace Trellick::SDK {

// The pages of a member's camcorder list, one element per page.
class UserDeviceElementList : public ElementListOf<UserDeviceElement>
{
public:
    explicit UserDeviceElementList(IDataElement* pParent) : ElementListOf("UserDeviceElementList", DataElementType::UserDeviceList, pParent) {}
};

} // namespace Trellick::SDK
