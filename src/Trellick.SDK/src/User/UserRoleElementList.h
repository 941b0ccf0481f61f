#pragma once

#include "Element/ElementListOf.h"
#include "User/UserRoleElement.h"

namespace Trellick::SDK {

// The roles of a vCard.
class UserRoleElementList : public ElementListOf<UserRoleElement>
{
public:
    explicit UserRoleElementList(IDataElement* pParent) : ElementListOf("UserRoleList", DataElementType::UserRoleList, pParent) {}
};

} // namespace Trellick::SDK
