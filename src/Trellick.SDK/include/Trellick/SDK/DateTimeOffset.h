#pragma once

#include <cstdint>

namespace Trellick::SDK {

// Date and time with its offset from UTC in minutes (negative west of UTC).
// All fields zero means no date.
struct DateTimeOffset
{
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t offset = 0;
};

} // namespace Trellick::SDK
