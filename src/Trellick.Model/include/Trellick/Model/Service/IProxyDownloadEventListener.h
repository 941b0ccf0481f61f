#pragma once

#include "Trellick/Model/Service/DownloadStatus.h"
#include "Trellick/Model/Service/ProxyDownloadProgress.h"

namespace Trellick::Model::Service {

// Told by the download manager about every change of a shot's download;
// implemented by the application, neither owned nor reference-counted by the
// manager. Called on the manager's threads, never with one of its locks held.
class IProxyDownloadEventListener
{
public:
    // shotId is -1 while the shot has no row. resume is true except for
    // Downloaded, where it is the resume flag of the request that completed the shot.
    virtual void OnShotDownloadStatusChanged(long long shotId, int shotNumber, DownloadStatus status,
                                             bool resume) = 0;
    virtual void OnShotDownloadProgressUpdated(long long shotId, int shotNumber,
                                               const ProxyDownloadProgress& progress) = 0;
    // A clip download failed in a way the user must see; hr is a model or framework code.
    virtual void OnDownloadError(int hr) = 0;
};

} // namespace Trellick::Model::Service
