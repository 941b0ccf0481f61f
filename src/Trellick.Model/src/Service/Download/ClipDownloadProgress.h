#pragma once

namespace Trellick::Model::Service {

// Transfer state of a clip's video file, as the download manager adds it up
// per shot.
struct ClipDownloadProgress
{
    // 0 to 1: the video file's share x 0.99 while it downloads, 1.0 once the clip is complete.
    float progress = 0.0f;
    long long totalBytes = 0;
    long long receivedBytes = 0;
    long long writtenBytes = 0;
    long long bytesPerSecond = 0; // -1: unknown
    int remainSeconds = 0;        // -1: unknown
};

} // namespace Trellick::Model::Service
