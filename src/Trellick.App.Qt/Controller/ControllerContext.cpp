/*
 * Both tests ask the download manager for its status on each call, and they are not opposites: a
 * status other than Stopped and Running fails both.
 */
#include "Controller/ControllerContext.h"

#include "Trellick/Model/Service/ServiceStatus.h"

namespace Trellick {

using Model::Service::ServiceStatus;

bool ControllerContext::IsDownloadManagerStopped() const
{
    return !pDownloadManager || pDownloadManager->GetStatus() == static_cast<int>(ServiceStatus::Stopped);
}

bool ControllerContext::IsDownloadRunning() const
{
    return pDownloadManager && pDownloadManager->GetStatus() == static_cast<int>(ServiceStatus::Running);
}

} // namespace Trellick
