#pragma once

#include <string>

namespace Trellick::Model::Service {

// Settings of the thumbnail creation service.
struct ThumbnailCreateSettings
{
    std::string workDirectory; // created at start; must not be empty
    std::string ffmpegPath;    // full path of the ffmpeg executable; must not be empty
    int parallelCreates = 0;   // number of workers; below 1 counts as 1
};

} // namespace Trellick::Model::Service
