#pragma once

#include "Service/Download/ClipDownloadProgress.h"

namespace Trellick::Model::Service {

// What the download manager reads of a clip downloader's run, taken as one
// consistent copy: the clip and shot it works on and its video's progress.
// The ids and numbers are -1 until known.
struct ClipDownloadState
{
    long long shotId = 0;
    long long clipId = 0;
    int shotNumber = 0;
    int clipNumber = 0;
    ClipDownloadProgress downloadProgress;
};

} // namespace Trellick::Model::Service
