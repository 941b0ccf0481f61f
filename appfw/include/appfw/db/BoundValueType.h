#pragma once

#include <cstdint>

namespace appfw::db {

// What a bound statement value holds.
enum class BoundValueType : int32_t
{
    Null = 0,
    Integer = 1,
    Real = 2,
    Text = 3,
};

} // namespace appfw::db
