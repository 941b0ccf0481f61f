#pragma once

#include "Trellick/SDK/UserRoleType.h"

namespace Trellick::SDK::Util {

// The role of a code, compared without regard to case; None for an unknown or empty code.
UserRoleType ToUserRoleType(const char* code);

// The code of a role; the empty text for None and for values outside the table.
const char* ToUserRoleTypeString(UserRoleType role);

} // namespace Trellick::SDK::Util
