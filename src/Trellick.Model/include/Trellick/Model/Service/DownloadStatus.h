#pragma once

#include <cstdint>

namespace Trellick::Model::Service {

// A shot's download state as the download manager reports it to its listener.
enum class DownloadStatus : int32_t
{
    Unknown = 0,
    Requesting = 1,
    Requested = 2,
    Downloading = 3,
    Downloaded = 4,
    Canceled = 5,
    Error = 6,
};

} // namespace Trellick::Model::Service
