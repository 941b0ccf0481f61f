#pragma once

#include <string>

#include "Service/Download/ClipDownloadProgress.h"

namespace Trellick::Model::Service {

// What the parts of a clip's download ask of the task that runs them: its
// stop and its waits, where the video's progress goes, and the free space of
// a volume. On the task's thread.
class ClipTask
{
public:
    virtual bool IsStopRequested() const = 0;
    // Sleeps up to ms: false as soon as a stop has been requested.
    virtual bool Sleep(int ms) = 0;
    virtual void SetDownloadProgress(const ClipDownloadProgress& progress) = 0;
    // Free bytes of the volume that holds the file at path.
    virtual long long GetFreeDiskBytes(const std::string& path) = 0;

protected:
    ~ClipTask() = default;
};

} // namespace Trellick::Model::Service
