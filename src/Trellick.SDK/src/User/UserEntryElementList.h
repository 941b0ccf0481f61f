#pragma once

#include "Element/ElementListOf.h"
#include "User/UserEntryElement.h"

namespace Trellick::SDK {

// The members that the user feed lists.
class UserEntryElementList : public ElementListOf<UserEntryElement>
{
public:
    explicit UserEntryElementList(IDataElement* pParent) : ElementListOf("UserEntryList", DataElementType::UserEntryList, pParent) {}
};

} // namespace Trellick::SDK
