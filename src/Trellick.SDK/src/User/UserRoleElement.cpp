/*
 * Implements the role element: SetRole stores the value it is given without checking it and
 * returns S_OK.
 */
#include "User/UserRoleElement.h"

namespace Trellick::SDK {

UserRoleElement::UserRoleElement(IDataElement* pParent)
    : DataElementImpl("UserRoleElement", DataElementType::UserRole, pParent)
{
}

UserRoleType UserRoleElement::GetRole()
{
    return m_role;
}

HRESULT UserRoleElement::SetRole(UserRoleType value)
{
    m_role = value;
    return S_OK;
}

} // namespace Trellick::SDK
