/*
 * Folds the progress of a shot's clips into one result in a single pass, then estimates the time
 * of clips not begun from the mean speed and one known clip size.
 */
#include "Service/Download/ShotProgress.h"

#include <algorithm>
#include <climits>

namespace Trellick::Model::Service {

namespace {

int ClampToInt(long long value)
{
    // Values outside the int range end at its limits, as a plain cast would not keep them.
    return static_cast<int>(std::min<long long>(std::max<long long>(value, INT_MIN), INT_MAX));
}

} // namespace

ProxyDownloadProgress ShotProgress::Aggregate(const ClipMap& clips, const std::set<long long>& transferring)
{
    ProxyDownloadProgress result;
    const int n = static_cast<int>(clips.size());
    if (n == 0)
        return result;
    const float share = 1.0f / static_cast<float>(n);
    float progress = 0.0f;
    int done = 0;
    int idle = 0;
    long long speedSum = 0;
    long long remainSum = 0;
    long long firstSize = 0;
    for (const auto& clip : clips)
    {
        const ProxyClipDownloader::DownloadProgress& p = clip.second;
        progress += p.progress * share;
        done += p.progress >= 1.0f ? 1 : 0;
        idle += p.progress == 0.0f ? 1 : 0;
        if (transferring.count(clip.first) != 0)
        {
            speedSum += std::max(0LL, p.bytesPerSecond);
            remainSum += std::max(0, p.remainSeconds);
        }
        // The first known size in clip Id order stands for the size of every idle clip.
        if (firstSize == 0 && p.totalBytes > 0)
            firstSize = p.totalBytes;
    }

    long long meanSpeed = speedSum;
    long long remaining = remainSum;
    if (idle != n)
    {
        meanSpeed = speedSum / std::max(1, n - idle);
        // Two clips at 300 and 100 bytes a second with 10 and 20 seconds left, two idle ones and a
        // firstSize of 4000 give a mean of 200, an estimate of 20 and 30 + 2 * 20 = 70 seconds.
        const long long estimate = meanSpeed > 0 ? firstSize / meanSpeed : 0;
        if (idle > 0)
            remaining = remainSum + idle * estimate;
    }
    result.clipCount = n;
    result.downloadedClipCount = done;
    result.progress = progress;
    result.bytesPerSecond = meanSpeed * 8;
    result.remainSeconds = ClampToInt(remaining);
    return result;
}

} // namespace Trellick::Model::Service
