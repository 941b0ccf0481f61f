#pragma once

#include <cstdint>

namespace Trellick::Model {

// Date and time with the offset from UTC in minutes; all zero means no date.
// Crosses buffers as its 28 raw bytes.
struct DateTimeOffset
{
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t offset;
};

static_assert(sizeof(DateTimeOffset) == 28, "DateTimeOffset is seven 32-bit fields");

} // namespace Trellick::Model
