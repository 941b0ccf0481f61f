#pragma once

#include "Trellick/Model/Service/IProxyDownloadManager.h"
#include "comptr.h"

namespace Trellick {

// The download manager as the lists, the settings and the control loop see it:
// whether it runs and whether a shot waits in it, never a command.
class DownloadState
{
public:
    // The controller's holder; empty (a test without downloads) counts as stopped.
    explicit DownloadState(const ComPtr<Model::Service::IProxyDownloadManager>& pManager) : m_pManager(pManager) {}

    // Stopped, or no download manager at all.
    bool IsStopped() const;
    bool IsRunning() const;
    // Whether a request for the shot waits for the shot's registration.
    HRESULT IsShotWaiting(int shotNumber, bool& waiting) const;

private:
    const ComPtr<Model::Service::IProxyDownloadManager>& m_pManager;
};

} // namespace Trellick
