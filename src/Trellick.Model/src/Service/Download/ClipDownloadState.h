#pragma once

#include "Service/ClipCheck/ClipBytes.h"
#include "Service/Download/ClipDownloadProgress.h"

namespace Trellick::Model::Service {

// What the download manager reads of a clip downloader's run, taken as one
// consistent copy: the clip and shot it works on, its video's progress and
// what the video's bytes showed when its download ended. The ids and numbers
// are -1 until known.
struct ClipDownloadState
{
    long long shotId = 0;
    long long clipId = 0;
    int shotNumber = 0;
    int clipNumber = 0;
    ClipDownloadProgress downloadProgress;
    ClipBytes::Verdict videoVerdict = ClipBytes::Verdict::Whole;
};

} // namespace Trellick::Model::Service
