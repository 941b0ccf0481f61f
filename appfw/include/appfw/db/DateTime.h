#pragma once

#include <cstdint>

namespace appfw::db {

// A date and time read from a column; all zero after a failed read.
struct DateTime
{
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
};

} // namespace appfw::db
