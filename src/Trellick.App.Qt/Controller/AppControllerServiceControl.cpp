/*
 * Configures, starts and stops the controller's background services. Each start method acts only
 * on a service whose status is Stopped and otherwise returns S_FALSE, which passes SUCCEEDED, so a
 * caller that must know whether a start took place compares with S_OK. The services that use the
 * network get credential and proxy first, then their own settings, then the shared web service,
 * and Start comes last. Starting downloads also brings up the combine and transcode managers,
 * while stopping downloads leaves those two to their own stop methods.
 */
#include <QDir>
#include <QTemporaryDir>

#include "Controller/AppController.h"
#include "Path.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Service/IZephrantWebServiceSetter.h"

using namespace Trellick;
using namespace Trellick::Model::Service;

namespace {

// A null service matches no status, so the guards built on this also cover a missing service:
// starts return S_FALSE, and the combine and transcode stops return S_OK.
bool HasStatus(IService* pService, ServiceStatus status)
{
    return pService != nullptr && pService->GetStatus() == static_cast<int>(status);
}

// Lets the service use the application's web service instead of one of its own.
void ShareWebService(IUnknown* pService, SDK::IWebService* pWebService)
{
    // The query adds a reference that the ComPtr releases on return. A service without this
    // interface is left as it is, and no error is reported.
    ComPtr<IZephrantWebServiceSetter> pSetter;
    if (SUCCEEDED(pService->QueryInterface(IID_IZephrantWebServiceSetter, reinterpret_cast<void**>(&pSetter))))
        pSetter->SetZephrantWebService(pWebService);
}

} // namespace

bool AppController::IsDownloadRunning()
{
    return HasStatus(m_pDownloadManager, ServiceStatus::Running);
}

// Credential and proxy come from one copy of the settings, so they match even if the settings
// change between the two calls. A refused credential returns before the proxy is set. The pointer
// is used unchecked: callers test the service with HasStatus first.
HRESULT AppController::SetServiceAccount(INetworkService* pService)
{
    const NetworkSettings network = GetNetworkSettings();
    HRESULT hr = pService->SetCredential(NetworkCredential{network.UserID, network.Password});
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to set credential.", static_cast<unsigned>(hr));
        return hr;
    }
    NetworkProxySettings proxy;
    proxy.useProxy = network.ProxyUse;
    proxy.useSystemProxy = network.ProxyUseSystemSetting;
    proxy.proxyHost = network.ProxyHostName;
    proxy.proxyPort = network.ProxyPortNumber;
    proxy.proxyUserId = network.ProxyUserID;
    proxy.proxyPassword = network.ProxyPassword;
    hr = pService->SetProxySettings(proxy);
    if (FAILED(hr))
        LOG_ERROR(m_logger, "[0x%08X] Failed to set proxy settings.", static_cast<unsigned>(hr));
    return hr;
}

// The probe is a directory of its own with a name that cannot exist yet; only
// that directory is removed again, and only while it is empty.
bool AppController::IsDownloadDirectoryWritable(const std::string& directory)
{
    if (directory.empty())
        return true; // the download manager refuses the settings with its own code
    if (FAILED(m_pFileOperation->CreateDirectory(directory.c_str())))
        return false;
    // Qt replaces the trailing XXXXXX with random characters and creates the directory at once, so
    // isValid() already answers whether the directory can be written to.
    QTemporaryDir probe(QString::fromStdString(util::Path::combine(directory, ".trellick-write-test-XXXXXX")));
    if (!probe.isValid())
        return false;
    // With auto-removal on, the destructor would delete the probe together with its contents.
    // rmdir refuses a directory that is not empty, and its result does not change the answer.
    probe.setAutoRemove(false);
    QDir().rmdir(probe.path());
    return true;
}

// A failure code does not prove that downloading is off: errors of the combine or transcode
// manager are returned after the download manager has started. Account errors all come back as
// MODEL_E_NETWORK_SETTINGS, and the original code appears only in the log.
HRESULT AppController::StartDownloadManager()
{
    if (!HasStatus(m_pDownloadManager, ServiceStatus::Stopped))
        return S_FALSE;
    const NetworkSettings network = GetNetworkSettings();
    if (network.UserID.empty() || network.Password.empty())
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to set credential.", static_cast<unsigned>(MODEL_E_NETWORK_SETTINGS));
        return MODEL_E_NETWORK_SETTINGS;
    }
    if (FAILED(SetServiceAccount(m_pDownloadManager)))
        return MODEL_E_NETWORK_SETTINGS;

    const ProxyDownloadSettings settings = GetProxyDownloadSettings();
    if (!IsDownloadDirectoryWritable(settings.downloadDirectory))
        return MODEL_E_INVALID_DIRECTORY;
    HRESULT hr = m_pDownloadManager->SetDownloadSettings(settings);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to set download settings.", static_cast<unsigned>(hr));
        return hr;
    }
    ShareWebService(m_pDownloadManager, m_pWebService);
    hr = m_pDownloadManager->Start();
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to start download manager.", static_cast<unsigned>(hr));
        return hr;
    }
    // Updated before the media services are tried, because their failures return early and the
    // view would miss the running downloads.
    m_pViewController->UpdateDownloadState();

    // The download manager stays running when a media service does not start.
    hr = StartProxyCombineManager();
    // S_FALSE from a manager that was not stopped counts as success here. A real failure returns
    // before the transcode manager is tried.
    if (FAILED(hr))
    {
        m_pCombineManager->Stop(-1);
        LOG_ERROR(m_logger, "[0x%08X] Failed to start combine manager.", static_cast<unsigned>(hr));
        return hr;
    }
    hr = StartProxyTranscodeManager();
    if (FAILED(hr))
    {
        m_pTranscodeManager->Stop(-1);
        LOG_ERROR(m_logger, "[0x%08X] Failed to start transcode manager.", static_cast<unsigned>(hr));
        return hr;
    }
    return S_OK;
}

HRESULT AppController::StopDownloadManager(int timeoutMs)
{
    const HRESULT hr = m_pDownloadManager->Stop(timeoutMs);
    // Success codes other than S_OK leave here too, as does MODEL_E_TIMEOUT, so the view and the
    // shot statuses change only after a completed stop.
    if (hr != S_OK)
        return hr;
    m_pViewController->UpdateDownloadState();
    InitializeDisplayShotStatus();
    LOG_INFO(m_logger, "Stop shot download.");
    return S_OK;
}

HRESULT AppController::StartProxyCombineManager()
{
    if (!HasStatus(m_pCombineManager, ServiceStatus::Stopped))
        return S_FALSE;
    HRESULT hr = m_pCombineManager->SetCombineSettings(GetProxyCombineSettings(nullptr));
    if (FAILED(hr))
    {
        m_pCombineManager->Stop(-1);
        return hr;
    }
    hr = m_pCombineManager->Start();
    if (FAILED(hr))
        LOG_ERROR(m_logger, "Failed to start proxy combine manager. (0x%08X)", static_cast<unsigned>(hr));
    // Other success codes of Start become S_OK, which keeps S_FALSE for the case that the guard
    // above turned the start away.
    return FAILED(hr) ? hr : S_OK;
}

HRESULT AppController::StartProxyTranscodeManager()
{
    if (!HasStatus(m_pTranscodeManager, ServiceStatus::Stopped))
        return S_FALSE;
    HRESULT hr = m_pTranscodeManager->SetTranscodeSettings(GetProxyTranscodeSettings(nullptr));
    if (FAILED(hr))
    {
        m_pTranscodeManager->Stop(-1);
        return hr;
    }
    hr = m_pTranscodeManager->Start();
    if (FAILED(hr))
        LOG_ERROR(m_logger, "Failed to start proxy transcode manager.(0x%08X)", static_cast<unsigned>(hr));
    return FAILED(hr) ? hr : S_OK;
}

// S_OK also covers a manager in any status other than Running, so it does not prove that the
// manager is Stopped.
HRESULT AppController::StopProxyCombineManager(int timeoutMs)
{
    if (!HasStatus(m_pCombineManager, ServiceStatus::Running))
        return S_OK;
    return m_pCombineManager->Stop(timeoutMs);
}

HRESULT AppController::StopProxyTranscodeManager(int timeoutMs)
{
    if (!HasStatus(m_pTranscodeManager, ServiceStatus::Running))
        return S_OK;
    return m_pTranscodeManager->Stop(timeoutMs);
}

HRESULT AppController::StartProxyUpdateMointor()
{
    if (!HasStatus(m_pUpdateMonitor, ServiceStatus::Stopped))
        return S_FALSE;
    // Unlike in StartDownloadManager, the account error reaches the caller unchanged, and an empty
    // user or password is not refused beforehand.
    HRESULT hr = SetServiceAccount(m_pUpdateMonitor);
    if (FAILED(hr))
        return hr;
    ProxyUpdateMonitoringSettings settings;
    settings.url = GetNetworkSettings().URL;
    // Passed on in the unit of the setting, which the control loop treats as seconds: it
    // multiplies the same value by 1000 to get milliseconds.
    settings.interval = GetAppSettings().MonitoringInterval;
    hr = m_pUpdateMonitor->SetUpdateMonitoringSettings(settings);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to set proxy update monitor settings.", static_cast<unsigned>(hr));
        return hr;
    }
    ShareWebService(m_pUpdateMonitor, m_pWebService);
    hr = m_pUpdateMonitor->Start();
    if (FAILED(hr))
    {
        LOG_WARN(m_logger, "[0x%08X] Failed to start proxy update monitor.", static_cast<unsigned>(hr));
        return hr;
    }
    return S_OK;
}

HRESULT AppController::StartThumbnailDownloadManager()
{
    if (!HasStatus(m_pThumbnailDownloadManager, ServiceStatus::Stopped))
        return S_FALSE;
    HRESULT hr = SetServiceAccount(m_pThumbnailDownloadManager);
    if (FAILED(hr))
        return hr;
    ThumbnailDownloadSettings settings;
    settings.url = GetNetworkSettings().URL;
    // The directory and the parallel count come from the settings given to AppController::Start,
    // so that call has to come first.
    settings.thumbnailDirectory = m_controllerSettings.ThumbnailDirectory;
    settings.parallelDownloads = m_controllerSettings.ParallelDownloadThumbnails;
    hr = m_pThumbnailDownloadManager->SetDownloadSettings(settings);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to set thumbnail download manager settings.", static_cast<unsigned>(hr));
        return hr;
    }
    ShareWebService(m_pThumbnailDownloadManager, m_pWebService);
    hr = m_pThumbnailDownloadManager->Start();
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to start thumbnail download manager.", static_cast<unsigned>(hr));
        return hr;
    }
    return S_OK;
}
