#pragma once

#include <cstdint>

namespace util {

enum class LifeTime : int32_t
{
    Transient = 0, // a new instance for every request
    Singleton = 1, // one instance, created on the first request
};

} // namespace util
