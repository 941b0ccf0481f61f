/*
 * Drains the queues one after another without a common lock, so a request added to an already
 * emptied one stays.
 */
#include "Service/Download/DownloadQueues.h"

namespace Trellick::Model::Service {

void DownloadQueues::Clear()
{
    ShotDownloadRequest shot;
    while (waitingRegistration.GetRequest(shot))
    {
    }
    while (shots.GetRequest(shot))
    {
    }
    ClipDownloadRequest clip;
    while (clips.GetRequest(clip))
    {
    }
    while (waitingClips.GetRequest(shot))
    {
    }
}

} // namespace Trellick::Model::Service
