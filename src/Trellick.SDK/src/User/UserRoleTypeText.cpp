/*
 * Converts between role codes and role values through one table, in which a role's number is its
 * index plus one.
 */
#include "User/UserRoleTypeText.h"

#include <strings.h>

namespace Trellick::SDK::Util {

namespace {

// The codes of the roles 1 to 26, in order.
const char* const Codes[] = {"FTP", "ZDL", "MCC", "MCA", "MGC", "MGA", "MUC", "MUA", "ADC",
                             "ADA", "BCC", "BCC+", "BCA", "ECC", "ECC+", "ECA", "EM", "EMC",
                             "EMA", "EP",  "EPC", "EPA", "LSS", "LSA", "CCC", "CCA"};
constexpr int CodeCount = sizeof(Codes) / sizeof(Codes[0]);

} // namespace

UserRoleType ToUserRoleType(const char* code)
{
    if (code == nullptr)
        return UserRoleType::None;
    for (int i = 0; i < CodeCount; ++i)
    {
        // The whole code has to match, so "BCC" gives role 11 and "BCC+" role 12, whichever is
        // asked for.
        if (strcasecmp(code, Codes[i]) == 0)
            return static_cast<UserRoleType>(i + 1);
    }
    return UserRoleType::None;
}

const char* ToUserRoleTypeString(UserRoleType role)
{
    const int value = static_cast<int>(role);
    // Role 26 reads Codes[25], "CCA"; 0 and 27 give the empty text.
    return value >= 1 && value <= CodeCount ? Codes[value - 1] : "";
}

} // namespace Trellick::SDK::Util
