/*
 * Starts the update monitor and the thumbnail download manager through one shared sequence and
 * stops them again. A service goes through account, settings and web service before its start, and
 * a failure of the account, the settings or the start ends the sequence with that code.
 */
#include "Controller/Services/NetworkServiceControl.h"

#include "Trellick/Model/Service/ServiceStatus.h"

namespace Trellick {

using namespace Trellick::Model::Service;

HRESULT NetworkServiceControl::StartService(INetworkService* pService, const std::function<HRESULT()>& setSettings,
                                            const char* settingsFailureFormat, const char* startFailureFormat,
                                            bool startFailureIsWarning)
{
    // A null service and one in a status other than Stopped give S_FALSE, so Start can be repeated
    // without disturbing a running service.
    if (pService == nullptr || pService->GetStatus() != static_cast<int>(ServiceStatus::Stopped))
        return S_FALSE;
    HRESULT hr = m_access.GiveAccount(pService);
    if (FAILED(hr))
        return hr;
    // Runs after the null check above, so the callbacks can dereference their manager without one
    // of their own.
    hr = setSettings();
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, settingsFailureFormat, static_cast<unsigned>(hr));
        return hr;
    }
    m_access.ShareWebService(pService);
    hr = pService->Start();
    if (FAILED(hr))
    {
        if (startFailureIsWarning)
            LOG_WARN(m_logger, startFailureFormat, static_cast<unsigned>(hr));
        else
            LOG_ERROR(m_logger, startFailureFormat, static_cast<unsigned>(hr));
        return hr;
    }
    return S_OK;
}

HRESULT NetworkServiceControl::StartProxyUpdateMointor()
{
    return StartService(
        m_pUpdateMonitor,
        [this] { return m_pUpdateMonitor->SetUpdateMonitoringSettings(m_settings.GetUpdateMonitoringSettings()); },
        "[0x%08X] Failed to set proxy update monitor settings.", "[0x%08X] Failed to start proxy update monitor.",
        true);
}

HRESULT NetworkServiceControl::StartThumbnailDownloadManager()
{
    return StartService(
        m_pThumbnailDownloadManager,
        [this] { return m_pThumbnailDownloadManager->SetDownloadSettings(m_settings.GetThumbnailDownloadSettings()); },
        "[0x%08X] Failed to set thumbnail download manager settings.",
        "[0x%08X] Failed to start thumbnail download manager.", false);
}

void NetworkServiceControl::Start()
{
    // Both results are dropped: a monitor that does not start must not hold back the thumbnails.
    StartProxyUpdateMointor();
    StartThumbnailDownloadManager();
}

void NetworkServiceControl::Stop()
{
    if (m_pUpdateMonitor != nullptr)
        m_pUpdateMonitor->Stop(-1);
    if (m_pThumbnailDownloadManager != nullptr)
        m_pThumbnailDownloadManager->Stop(-1);
}

void NetworkServiceControl::StopUpdateMonitor()
{
    // The thumbnail manager is left alone because its settings record takes nothing from the
    // application settings.
    if (m_pUpdateMonitor != nullptr)
        m_pUpdateMonitor->Stop(-1);
}

} // namespace Trellick
