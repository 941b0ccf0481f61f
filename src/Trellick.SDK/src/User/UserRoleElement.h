/*
 * Declares an element that keeps a role as an enum value rather than as its code.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Trellick/SDK/IUserRoleElement.h"

namespace Trellick::SDK {

// One role of a vCard.
class UserRoleElement : public DataElementImpl<IUserRoleElement, IID_IUserRoleElement>
{
public:
    explicit UserRoleElement(IDataElement* pParent);

    UserRoleType GetRole() override;
    HRESULT SetRole(UserRoleType value) override;

private:
    // Stays None until SetRole is called.
    UserRoleType m_role = UserRoleType::None;
};

} // namespace Trellick::SDK
