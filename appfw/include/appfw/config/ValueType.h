#pragma once

#include <cstdint>

namespace appfw::config {

// Type of a configuration property's value.
enum class ValueType : int32_t
{
    INVALID = 0,
    INT = 1,
    UINT = 2,
    LONG = 3,
    ULONG = 4,
    FLOAT = 5,
    DOUBLE = 6,
    BOOL = 7,
    STRING = 8,
};

} // namespace appfw::config
