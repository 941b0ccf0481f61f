#include "Controller/ControllerContext.h"

#include "Trellick/Model/Service/ServiceStatus.h"

namespace Trellick {

using Model::Service::ServiceStatus;
using Model::Service::TransType;

bool ControllerContext::IsDownloadManagerStopped() const
{
    return !pDownloadManager || pDownloadManager->GetStatus() == static_cast<int>(ServiceStatus::Stopped);
}

bool ControllerContext::IsDownloadRunning() const
{
    return pDownloadManager && pDownloadManager->GetStatus() == static_cast<int>(ServiceStatus::Running);
}

TransType ControllerContext::ToTransType(TranscodeType type)
{
    switch (type)
    {
    case TranscodeType::MXF: return TransType::MXF;
    case TranscodeType::MP4: return TransType::MP4;
    default: return TransType::HLS;
    }
}

} // namespace Trellick
