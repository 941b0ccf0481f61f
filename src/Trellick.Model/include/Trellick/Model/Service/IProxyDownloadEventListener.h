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
    // The shot's clips fail for reason, a model code that names a cause the
    // user reads on the shot's row (MODEL_E_PAGE_IN_PLACE_OF_VIDEO), until
    // the shot gets further. A listener that shows no rows ignores it.
    virtual void OnShotDownloadReason(long long shotId, int shotNumber, int reason) {}
};

} // namespace Trellick::Model::Service
