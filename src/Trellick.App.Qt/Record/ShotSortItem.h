#pragma once

#include <cstdint>

namespace Trellick {

// Sort key of a shot list; 1 to 4 are the cloud service's own keys, any other
// value means no key.
enum class ShotSortItem : int32_t
{
    None = 0,
    UploadDate = 1,
    StartTC = 2,
    Duration = 3,
    UserClipName = 4,
};

} // namespace Trellick
