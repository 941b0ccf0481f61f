#pragma once

#include <cstdint>

namespace Trellick {

// Sort direction; the cloud service's numbers. Any other value means no order.
enum class ShotSortOrder : int32_t
{
    None = 0,
    Ascending = 1,
    Descending = 2,
};

} // namespace Trellick
