#pragma once

#include <cstdint>

namespace Trellick {

// The status a shot list shows; the model's stored status is translated into it.
enum class ShotStatus : int32_t
{
    None = 0,
    Requested = 1,          // download requested or waiting in the download manager
    Downloading = 2,        // being downloaded, or partly downloaded while downloading is off
    Downloaded = 3,
    Combining = 4,
    Combined = 5,
    TranscodeRequested = 6,
    Transcoding = 7,
    Transcoded = 8,
    Suspended = 9,
    Error = 10,             // a download, combine or transcode failed, or files are missing
};

} // namespace Trellick
