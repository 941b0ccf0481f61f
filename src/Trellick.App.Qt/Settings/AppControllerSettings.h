#pragma once

#include <cstdint>
#include <string>

namespace Trellick {

// The directories and thumbnail parallelism the controller starts with.
struct AppControllerSettings
{
    std::string DataDirectory;
    std::string TempDirectory;                // the work directory, ending in "/"
    std::string ThumbnailDirectory;
    int32_t ParallelDownloadThumbnails = 0;
};

} // namespace Trellick
