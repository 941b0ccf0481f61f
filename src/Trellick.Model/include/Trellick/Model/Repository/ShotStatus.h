#pragma once

#include <cstdint>

namespace Trellick::Model::Repository {

// State of a shot (Shot.Status and DownloadShot.Status).
enum class ShotStatus : int32_t
{
    None = 0,
    Requested = 1,
    Downloading = 2,
    Downloaded = 3,
    Combining = 4,
    Combined = 5,
    Error = 6,
};

} // namespace Trellick::Model::Repository
