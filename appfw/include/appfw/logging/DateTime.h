#pragma once

#include <cstdint>

namespace appfw::logging {

// Local time of a log record.
struct DateTime
{
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t millisecond;
};

} // namespace appfw::logging
