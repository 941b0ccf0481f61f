#pragma once

namespace Trellick::Model::Service {

// The download progress of one shot, summed over its clips.
struct ProxyDownloadProgress
{
    int clipCount = 0;
    int downloadedClipCount = 0;
    // Fraction 0 to 1 of the whole shot; -1 when unknown.
    float progress = 0.0f;
    // Eight times the mean per-clip byte rate; shown as a bit rate.
    long long bytesPerSecond = 0;
    // Estimated seconds to completion.
    int remainSeconds = 0;
};

} // namespace Trellick::Model::Service
