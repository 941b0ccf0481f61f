#pragma once

#include <map>
#include <set>

#include "Service/Download/ProxyClipDownloader.h"
#include "Trellick/Model/Service/ProxyDownloadProgress.h"

namespace Trellick::Model::Service {

// A shot's download progress from the progress of each of its clips.
class ShotProgress
{
public:
    // Progress of each clip of a shot, by clip Id.
    using ClipMap = std::map<long long, ProxyClipDownloader::DownloadProgress>;

    // The shot's share done, its clips downloaded, the mean speed of the clips
    // under way and the time left, idle clips counted at that speed. Only the
    // clips in transferring bring bytes now: the speed and time that the
    // others reported last count as 0, so that a shot of which no clip
    // transfers shows no speed.
    static ProxyDownloadProgress Aggregate(const ClipMap& clips, const std::set<long long>& transferring);
};

} // namespace Trellick::Model::Service
