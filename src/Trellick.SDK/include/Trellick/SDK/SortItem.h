#pragma once

#include <cstdint>

namespace Trellick::SDK {

// Sort key asked of the service; the values are the service's own.
enum class SortItem : int32_t
{
    None = 0,
    Uploaded = 1,
    StartTimecode = 2,
    Duration = 3,
    UserClipName = 4,
    // Keys of the event list.
    ProgramName = 5,
    CoverageName = 6,
};

} // namespace Trellick::SDK
