#pragma once

#include <cstdint>

namespace Trellick::SDK {

// The service's user roles; 0 is no role, or a code the library does not know.
enum class UserRoleType : int32_t
{
    None = 0,
    FTP = 1,
    ZDL = 2,
    MCC = 3,
    MCA = 4,
    MGC = 5,
    MGA = 6,
    MUC = 7,
    MUA = 8,
    ADC = 9,
    ADA = 10,
    BCC = 11,
    BCCPlus = 12,
    BCA = 13,
    ECC = 14,
    ECCPlus = 15,
    ECA = 16,
    EM = 17,
    EMC = 18,
    EMA = 19,
    EP = 20,
    EPC = 21,
    EPA = 22,
    LSS = 23,
    LSA = 24,
    CCC = 25,
    CCA = 26,
};

} // namespace Trellick::SDK
