#pragma once

namespace Trellick::Model::Service {

// A clip waiting in the download manager's clip queue for a free downloader.
struct ClipDownloadRequest
{
    long long shotId = 0;
    long long clipId = 0; // the Clip row's Id
    bool resume = false;

    bool operator==(const ClipDownloadRequest& other) const
    {
        return shotId == other.shotId && clipId == other.clipId && resume == other.resume;
    }
};

} // namespace Trellick::Model::Service
