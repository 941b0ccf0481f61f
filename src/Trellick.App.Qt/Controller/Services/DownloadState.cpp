/*
 * Compares the download manager's status with Stopped and Running; without a manager it counts as
 * stopped and not running, while the question about a shot needs a manager.
 */
#include "Controller/Services/DownloadState.h"

#include "Trellick/Model/Service/ServiceStatus.h"

namespace Trellick {

using Model::Service::ServiceStatus;

bool DownloadState::IsStopped() const
{
    return m_pManager == nullptr || m_pManager->GetStatus() == static_cast<int>(ServiceStatus::Stopped);
}

bool DownloadState::IsRunning() const
{
    return m_pManager != nullptr && m_pManager->GetStatus() == static_cast<int>(ServiceStatus::Running);
}

HRESULT DownloadState::IsShotWaiting(int shotNumber, bool& waiting) const
{
    return m_pManager->GetIsShotDLWait(shotNumber, waiting);
}

} // namespace Trellick
