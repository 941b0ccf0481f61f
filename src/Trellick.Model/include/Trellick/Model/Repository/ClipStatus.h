#pragma once

#include <cstdint>

namespace Trellick::Model::Repository {

// State of a clip (Clip.Status).
enum class ClipStatus : int32_t
{
    None = 0,
    Downloading = 1,
    Downloaded = 2,
};

} // namespace Trellick::Model::Repository
