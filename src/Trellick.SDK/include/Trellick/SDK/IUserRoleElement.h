#pragma once

#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/UserRoleType.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IUserRoleElement = {0xCA3F89F4, 0x88DD, 0x4BDC, {0xB6, 0xB0, 0xD3, 0xB2, 0x65, 0x1E, 0xA1, 0xD8}};

// One role of a user's vCard.
struct IUserRoleElement : public IDataElement
{
    virtual UserRoleType GetRole() = 0;
    virtual HRESULT SetRole(UserRoleType value) = 0;
};

} // namespace Trellick::SDK
