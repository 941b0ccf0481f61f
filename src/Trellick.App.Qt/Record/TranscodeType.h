#pragma once

#include <cstdint>

namespace Trellick {

// Output format of a transcode as the application numbers it (the transcode
// manager's own numbers are the bits 1, 2 and 4).
enum class TranscodeType : int32_t
{
    HLS = 1, // ".m3u8" playlist with ".m2ts" segments
    MP4 = 2,
    MXF = 3,
};

} // namespace Trellick
