#pragma once

#include "Trellick/Model/Service/UploadStatus.h"

namespace Trellick::Model::Service {

// Implemented by the client of the proxy upload service.
class IProxyUploadEventListener
{
public:
    virtual void OnUploadStatusChanged(long long fileId, UploadStatus status) = 0;
    // progress: the fraction of the file sent so far, 0.0 to 1.0.
    virtual void OnUploadProgressUpdated(long long fileId, float progress) = 0;

protected:
    ~IProxyUploadEventListener() = default;
};

} // namespace Trellick::Model::Service
