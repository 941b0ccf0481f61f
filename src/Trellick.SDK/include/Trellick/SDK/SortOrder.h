#pragma once

#include <cstdint>

namespace Trellick::SDK {

// Sort direction asked of the service; any other value asks for none.
enum class SortOrder : int32_t
{
    None = 0,
    Ascending = 1,
    Descending = 2,
};

} // namespace Trellick::SDK
