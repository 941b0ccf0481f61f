#pragma once

#include <string>

namespace Trellick::Model::Service {

// One waiting request of the thumbnail creation service; requests with the
// same fileId are the same request.
struct ThumbnailCreateRequest
{
    long long fileId = -1;
    std::string inputPath;
    std::string outputPath;

    bool operator==(const ThumbnailCreateRequest& other) const { return fileId == other.fileId; }
};

} // namespace Trellick::Model::Service
