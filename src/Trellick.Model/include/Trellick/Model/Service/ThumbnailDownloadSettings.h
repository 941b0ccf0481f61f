#pragma once

#include <string>

namespace Trellick::Model::Service {

// Where and how the thumbnail download manager fetches thumbnails.
struct ThumbnailDownloadSettings
{
    std::string url;                 // cloud service URL, for a web service the manager makes itself
    std::string thumbnailDirectory;  // receives the thumbnail files; created on demand
    int parallelDownloads = 0;       // worker count; below 1 gives one
};

} // namespace Trellick::Model::Service
