#pragma once

#include <string>

namespace Trellick::Model::Service {

// A queued thumbnail; requests for the same shot number are the same request.
struct ThumbnailDownloadRequest
{
    int shotNumber = 0;
    std::string url;
    std::string fileName; // a plain file name inside the thumbnail directory

    bool operator==(const ThumbnailDownloadRequest& other) const { return shotNumber == other.shotNumber; }
};

} // namespace Trellick::Model::Service
