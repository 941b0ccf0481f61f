#pragma once

#include <cstdint>

namespace util {

// Blowfish's initial P-array and S-boxes.
struct BlowfishConstants
{
    static const uint32_t P[18];
    static const uint32_t S[4][256];
};

} // namespace util
