#pragma once

#include "Service/Base/RequestQueue.h"
#include "Service/Download/ClipDownloadRequest.h"
#include "Service/Download/ShotDownloadRequest.h"

namespace Trellick::Model::Service {

// The download service's request queues, each locked on its own: requests
// come from any thread, the shot monitor thread serves waitingRegistration,
// the service thread the other three.
struct DownloadQueues
{
    // Shots requested before they have a row, by shot number.
    RequestQueue<ShotDownloadRequest> waitingRegistration;
    // Shots to be expanded into clip requests, by Shot row Id.
    RequestQueue<ShotDownloadRequest> shots;
    // Shots that wait for more clips, or for a failed clip's pause, with the
    // number of their clips.
    RequestQueue<ShotDownloadRequest> waitingClips;
    // Clips that wait for a free clip downloader.
    RequestQueue<ClipDownloadRequest> clips;

    // Empties all four: nothing of a run is left to the next.
    void Clear();
};

} // namespace Trellick::Model::Service
