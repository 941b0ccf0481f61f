/*
 * Starts and stops the download manager and the combine and transcode services. A start hands the
 * download manager its account, settings and web service, starts it, and then starts the two media
 * services, each of which gets its settings first. Starts act only on a stopped service and
 * otherwise return S_FALSE, which is no failure, so repeating a start is harmless to a running
 * service.
 */
#include "Controller/Services/DownloadServiceControl.h"

#include <QDir>
#include <QTemporaryDir>

#include "Path.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Service/ServiceStatus.h"

namespace Trellick {

using namespace Trellick::Model::Service;

namespace {

// A null service matches no status, so starting it gives S_FALSE and stopping a media service
// gives S_OK, without a call through the pointer.
bool HasStatus(IService* pService, ServiceStatus status)
{
    return pService != nullptr && pService->GetStatus() == static_cast<int>(status);
}

} // namespace

// The probe is a directory of its own with a name that cannot exist yet; only
// that directory is removed again, and only while it is empty.
bool DownloadServiceControl::IsDownloadDirectoryWritable(const std::string& directory)
{
    if (directory.empty())
        return true; // the download manager refuses the settings with its own code
    // Needed first because QTemporaryDir creates only the last level of its path.
    if (FAILED(m_pFileOperation->CreateDirectory(directory.c_str())))
        return false;
    // Qt replaces the trailing XXXXXX with random letters and creates the directory, so the file
    // system itself answers whether writing works.
    QTemporaryDir probe(QString::fromStdString(util::Path::combine(directory, ".trellick-write-test-XXXXXX")));
    if (!probe.isValid())
        return false;
    // Auto-removal would delete the directory with its contents, whereas rmdir refuses one that is
    // not empty. The result of rmdir is not used, since creating the probe has already answered
    // the question.
    probe.setAutoRemove(false);
    QDir().rmdir(probe.path());
    return true;
}

HRESULT DownloadServiceControl::StartDownloadManager()
{
    if (!HasStatus(m_pDownloadManager, ServiceStatus::Stopped))
        return S_FALSE;
    if (!m_access.HasAccount())
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to set credential.", static_cast<unsigned>(MODEL_E_NETWORK_SETTINGS));
        return MODEL_E_NETWORK_SETTINGS;
    }
    // Whatever code GiveAccount fails with, the caller sees the network settings code.
    if (FAILED(m_access.GiveAccount(m_pDownloadManager)))
        return MODEL_E_NETWORK_SETTINGS;

    // Read once, so the directory tested is the one the manager receives.
    const ProxyDownloadSettings settings = m_settings.GetProxyDownloadSettings();
    if (!IsDownloadDirectoryWritable(settings.downloadDirectory))
        return MODEL_E_INVALID_DIRECTORY;
    HRESULT hr = m_pDownloadManager->SetDownloadSettings(settings);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to set download settings.", static_cast<unsigned>(hr));
        return hr;
    }
    m_access.ShareWebService(m_pDownloadManager);
    // Before the manager can report: a status reset of the last stop still
    // running ends at its next shot.
    m_statusResetGate.BeginSession();
    hr = m_pDownloadManager->Start();
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to start download manager.", static_cast<unsigned>(hr));
        return hr;
    }
    m_pViewController->UpdateDownloadState();

    // The download manager stays running when a media service does not start.
    hr = StartProxyCombineManager();
    // S_FALSE from a combine service that is not stopped passes this test and the start goes on; a
    // real failure returns before the transcode service is tried.
    if (FAILED(hr))
    {
        // The pointer cannot be null here, because a null service gives S_FALSE and not a failure.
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

HRESULT DownloadServiceControl::StopDownloadManager(int timeoutMs)
{
    // Only S_OK refreshes the view; another success code is returned as it is, with the view
    // untouched.
    const HRESULT hr = m_pDownloadManager->Stop(timeoutMs);
    if (hr != S_OK)
        return hr;
    m_pViewController->UpdateDownloadState();
    return S_OK;
}

// A stopped media service gets its settings (it is stopped again when it
// refuses them) and starts.
HRESULT DownloadServiceControl::StartMediaService(IService* pService, const std::function<HRESULT()>& setSettings,
                                                  const char* startFailureFormat)
{
    if (!HasStatus(pService, ServiceStatus::Stopped))
        return S_FALSE;
    // The settings come as a function so that they are fetched only when the service is about to
    // start.
    HRESULT hr = setSettings();
    if (FAILED(hr))
    {
        pService->Stop(-1);
        return hr;
    }
    hr = pService->Start();
    // startFailureFormat must have exactly one placeholder, for an unsigned value.
    if (FAILED(hr))
        LOG_ERROR(m_logger, startFailureFormat, static_cast<unsigned>(hr));
    // Other success codes of Start are folded into S_OK, so S_FALSE from this method means only
    // that the service was not stopped.
    return FAILED(hr) ? hr : S_OK;
}

HRESULT DownloadServiceControl::StartProxyCombineManager()
{
    return StartMediaService(
        m_pCombineManager,
        [this] { return m_pCombineManager->SetCombineSettings(m_settings.GetProxyCombineSettings(nullptr)); },
        "Failed to start proxy combine manager. (0x%08X)");
}

HRESULT DownloadServiceControl::StartProxyTranscodeManager()
{
    return StartMediaService(
        m_pTranscodeManager,
        [this] { return m_pTranscodeManager->SetTranscodeSettings(m_settings.GetProxyTranscodeSettings(nullptr)); },
        "Failed to start proxy transcode manager.(0x%08X)");
}

HRESULT DownloadServiceControl::StopProxyCombineManager(int timeoutMs)
{
    // A service in any state other than Running is left alone and reported as success.
    if (!HasStatus(m_pCombineManager, ServiceStatus::Running))
        return S_OK;
    return m_pCombineManager->Stop(timeoutMs);
}

HRESULT DownloadServiceControl::StopProxyTranscodeManager(int timeoutMs)
{
    if (!HasStatus(m_pTranscodeManager, ServiceStatus::Running))
        return S_OK;
    return m_pTranscodeManager->Stop(timeoutMs);
}

// Passes the given settings on whatever state the services are in, and ignores their results. The
// null tests are needed because these calls do not go through HasStatus.
void DownloadServiceControl::HandOverAppSettings(const AppSettings& settings)
{
    if (m_pCombineManager != nullptr)
        m_pCombineManager->SetCombineSettings(m_settings.GetProxyCombineSettings(&settings));
    if (m_pTranscodeManager != nullptr)
        m_pTranscodeManager->SetTranscodeSettings(m_settings.GetProxyTranscodeSettings(&settings));
}

} // namespace Trellick
