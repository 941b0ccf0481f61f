/*
 * Drives the model services by their status: a start acts on a stopped service and otherwise
 * answers S_FALSE, so it can be repeated. The managers and current settings come from the shared
 * context, most of the settings records from the settings builder. Starting downloads passes
 * through account, directory probe, settings and web service before the manager starts, and then
 * brings up combining and transcoding. The network services follow a similar path, but their start
 * results stay inside this class.
 */
#include "Controller/Services/ServiceControl.h"

#include <QDir>
#include <QTemporaryDir>

#include "Path.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Service/IZephrantWebServiceSetter.h"
#include "Trellick/Model/Service/ServiceStatus.h"

namespace Trellick {

using namespace Trellick::Model::Service;

namespace {

// Null matches no status, so a missing service is neither stopped nor running: the start methods
// that ask here answer S_FALSE for it and the media stop methods S_OK.
bool HasStatus(IService* pService, ServiceStatus status)
{
    return pService != nullptr && pService->GetStatus() == static_cast<int>(status);
}

// Lets the service use the application's web service instead of one of its own.
void ShareWebService(IUnknown* pService, SDK::IWebService* pWebService)
{
    // Needs a service that is not null, which the callers have checked through HasStatus. A
    // service without the setter interface is passed over without an error.
    ComPtr<IZephrantWebServiceSetter> pSetter;
    if (SUCCEEDED(pService->QueryInterface(IID_IZephrantWebServiceSetter, reinterpret_cast<void**>(&pSetter))))
        pSetter->SetZephrantWebService(pWebService);
}

} // namespace

HRESULT ServiceControl::SetServiceAccount(INetworkService* pService)
{
    // Credential and proxy are taken from one copy, so they belong to the same settings. A refused
    // credential returns before the proxy is touched.
    const NetworkSettings network = m_context.Network();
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
bool ServiceControl::IsDownloadDirectoryWritable(const std::string& directory)
{
    if (directory.empty())
        return true; // the download manager refuses the settings with its own code
    if (FAILED(m_context.pFileOperation->CreateDirectory(directory.c_str())))
        return false;
    // Qt replaces the XXXXXX with random characters and creates the directory at once, so isValid
    // tells whether creating it worked.
    QTemporaryDir probe(QString::fromStdString(util::Path::combine(directory, ".trellick-write-test-XXXXXX")));
    if (!probe.isValid())
        return false;
    // Auto-removal would delete the directory with its contents in the destructor; rmdir refuses
    // one that is not empty. Its result is ignored, since the creation has already answered the
    // question.
    probe.setAutoRemove(false);
    QDir().rmdir(probe.path());
    return true;
}

// A failure code does not mean that downloads are stopped: when combining or transcoding fails to
// start, its code is returned while the download manager keeps running. S_FALSE means that there
// was no stopped manager to start.
HRESULT ServiceControl::StartDownloadManager()
{
    if (!HasStatus(m_context.pDownloadManager, ServiceStatus::Stopped))
        return S_FALSE;
    const NetworkSettings network = m_context.Network();
    if (network.UserID.empty() || network.Password.empty())
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to set credential.", static_cast<unsigned>(MODEL_E_NETWORK_SETTINGS));
        return MODEL_E_NETWORK_SETTINGS;
    }
    // Whatever code the service refused with, the caller gets the one for network settings; the
    // original is in the log.
    if (FAILED(SetServiceAccount(m_context.pDownloadManager)))
        return MODEL_E_NETWORK_SETTINGS;

    // The same record is probed and handed over, so the directory tested is the one the manager
    // receives.
    const ProxyDownloadSettings settings = m_settings.GetProxyDownloadSettings();
    if (!IsDownloadDirectoryWritable(settings.downloadDirectory))
        return MODEL_E_INVALID_DIRECTORY;
    HRESULT hr = m_context.pDownloadManager->SetDownloadSettings(settings);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to set download settings.", static_cast<unsigned>(hr));
        return hr;
    }
    ShareWebService(m_context.pDownloadManager, m_context.pWebService);
    // Before the manager can report: a status reset of the last stop still
    // running ends at its next shot.
    m_statusResetGate.BeginSession();
    hr = m_context.pDownloadManager->Start();
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to start download manager.", static_cast<unsigned>(hr));
        return hr;
    }
    // Told before the media services start, because their failures return early and the view would
    // miss that downloads have begun.
    m_context.pViewController->UpdateDownloadState();

    // The download manager stays running when a media service does not start.
    hr = StartProxyCombineManager();
    // S_FALSE from a combine manager that is missing or not stopped is no failure, and the
    // transcode manager still gets its turn. A failure ends here, so transcoding is not started.
    if (FAILED(hr))
    {
        // Reached only with a failure code, which a null manager cannot produce, so the pointer
        // needs no check.
        m_context.pCombineManager->Stop(-1);
        LOG_ERROR(m_logger, "[0x%08X] Failed to start combine manager.", static_cast<unsigned>(hr));
        return hr;
    }
    hr = StartProxyTranscodeManager();
    if (FAILED(hr))
    {
        m_context.pTranscodeManager->Stop(-1);
        LOG_ERROR(m_logger, "[0x%08X] Failed to start transcode manager.", static_cast<unsigned>(hr));
        return hr;
    }
    return S_OK;
}

HRESULT ServiceControl::StopDownloadManager(int timeoutMs)
{
    const HRESULT hr = m_context.pDownloadManager->Stop(timeoutMs);
    // Success codes other than S_OK also return here, for example S_FALSE, and the view is not
    // told.
    if (hr != S_OK)
        return hr;
    m_context.pViewController->UpdateDownloadState();
    return S_OK;
}

// A stopped media service gets its settings (it is stopped again when it
// refuses them) and starts.
HRESULT ServiceControl::StartMediaService(IService* pService, const std::function<HRESULT()>& setSettings,
                                          const char* startFailureFormat)
{
    if (!HasStatus(pService, ServiceStatus::Stopped))
        return S_FALSE;
    // Called only for a stopped service that is not null, so the callbacks can use their manager
    // unchecked. A refusal is not logged here; StartDownloadManager logs the code it gets back.
    HRESULT hr = setSettings();
    if (FAILED(hr))
    {
        pService->Stop(-1);
        return hr;
    }
    hr = pService->Start();
    if (FAILED(hr))
        LOG_ERROR(m_logger, startFailureFormat, static_cast<unsigned>(hr));
    // Other success codes become S_OK, which keeps S_FALSE for one meaning: no stopped service was
    // there to start.
    return FAILED(hr) ? hr : S_OK;
}

HRESULT ServiceControl::StartProxyCombineManager()
{
    // Null asks for the current settings. The record also depends on whether downloads run, which
    // is why StartDownloadManager calls this after starting its manager.
    return StartMediaService(
        m_context.pCombineManager,
        [this] { return m_context.pCombineManager->SetCombineSettings(m_settings.GetProxyCombineSettings(nullptr)); },
        "Failed to start proxy combine manager. (0x%08X)");
}

HRESULT ServiceControl::StartProxyTranscodeManager()
{
    return StartMediaService(
        m_context.pTranscodeManager,
        [this] {
            return m_context.pTranscodeManager->SetTranscodeSettings(m_settings.GetProxyTranscodeSettings(nullptr));
        },
        "Failed to start proxy transcode manager.(0x%08X)");
}

HRESULT ServiceControl::StopProxyCombineManager(int timeoutMs)
{
    // A manager in a status other than Running gets no Stop call, and S_OK is returned at once.
    if (!HasStatus(m_context.pCombineManager, ServiceStatus::Running))
        return S_OK;
    return m_context.pCombineManager->Stop(timeoutMs);
}

HRESULT ServiceControl::StopProxyTranscodeManager(int timeoutMs)
{
    if (!HasStatus(m_context.pTranscodeManager, ServiceStatus::Running))
        return S_OK;
    return m_context.pTranscodeManager->Stop(timeoutMs);
}

// A stopped network service gets the account, its settings and the
// application's web service, and starts.
HRESULT ServiceControl::StartNetworkService(INetworkService* pService, const std::function<HRESULT()>& setSettings,
                                            const char* settingsFailureFormat, const char* startFailureFormat,
                                            bool startFailureIsWarning)
{
    if (!HasStatus(pService, ServiceStatus::Stopped))
        return S_FALSE;
    HRESULT hr = SetServiceAccount(pService);
    if (FAILED(hr))
        return hr;
    // Account and settings must both be accepted before the start; a refusal returns with the
    // service not started and, unlike for a media service, without a Stop call.
    hr = setSettings();
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, settingsFailureFormat, static_cast<unsigned>(hr));
        return hr;
    }
    ShareWebService(pService, m_context.pWebService);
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

HRESULT ServiceControl::StartProxyUpdateMointor()
{
    return StartNetworkService(
        m_context.pUpdateMonitor,
        [this] {
            // Filled when the monitor starts, so stopping it and starting it again is what brings
            // a changed interval into effect.
            ProxyUpdateMonitoringSettings settings;
            settings.url = m_context.Network().URL;
            settings.interval = m_context.App().MonitoringInterval;
            return m_context.pUpdateMonitor->SetUpdateMonitoringSettings(settings);
        },
        "[0x%08X] Failed to set proxy update monitor settings.", "[0x%08X] Failed to start proxy update monitor.",
        true);
}

HRESULT ServiceControl::StartThumbnailDownloadManager()
{
    return StartNetworkService(
        m_context.pThumbnailDownloadManager,
        [this] {
            ThumbnailDownloadSettings settings;
            settings.url = m_context.Network().URL;
            settings.thumbnailDirectory = m_context.controllerSettings.ThumbnailDirectory;
            settings.parallelDownloads = m_context.controllerSettings.ParallelDownloadThumbnails;
            return m_context.pThumbnailDownloadManager->SetDownloadSettings(settings);
        },
        "[0x%08X] Failed to set thumbnail download manager settings.",
        "[0x%08X] Failed to start thumbnail download manager.", false);
}

void ServiceControl::StartNetworkServices()
{
    // The results are dropped, so a monitor that fails does not keep the thumbnail manager from
    // starting.
    StartProxyUpdateMointor();
    StartThumbnailDownloadManager();
}

void ServiceControl::StopNetworkServices()
{
    if (m_context.pUpdateMonitor)
        m_context.pUpdateMonitor->Stop(-1);
    if (m_context.pThumbnailDownloadManager)
        m_context.pThumbnailDownloadManager->Stop(-1);
}

void ServiceControl::HandOverAppSettings(const AppSettings& settings)
{
    // Uses the settings passed in, not the current ones, and reaches the manager whatever its
    // status. Automatic combining still depends on running downloads.
    if (m_context.pCombineManager)
        m_context.pCombineManager->SetCombineSettings(m_settings.GetProxyCombineSettings(&settings));
    if (m_context.pTranscodeManager)
        m_context.pTranscodeManager->SetTranscodeSettings(m_settings.GetProxyTranscodeSettings(&settings));
    // Only stopped here; the next StartNetworkServices starts it with the current interval. The
    // thumbnail manager stays untouched, as its record uses no application settings.
    if (m_context.pUpdateMonitor)
        m_context.pUpdateMonitor->Stop(-1);
}

} // namespace Trellick
