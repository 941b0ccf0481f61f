#pragma once

#include <cstdint>

namespace Trellick::Model::Repository {

// Transcode state of a downloaded shot (DownloadShot.TranscodeStatus).
enum class TranscodeStatus : int32_t
{
    None = 0,
    Requested = 1,
    Transcoding = 2,
    Transcoded = 3,
};

} // namespace Trellick::Model::Repository
