/*
 * Takes new settings only while downloading is stopped, otherwise returning MODEL_E_INVALID_STATE,
 * and logs in to the web service on request.
 */
#include "Controller/AppController.h"
#include "Trellick/Model/ModelResult.h"

using namespace Trellick;

HRESULT AppController::SetAppSettings(const AppSettings& settings)
{
    if (!m_downloadState.IsStopped())
        return MODEL_E_INVALID_STATE;
    m_appSettings.Set(settings);
    m_pViewController->SetDriveStoragePath(settings.DownloadDirectoryPath);
    return S_OK;
}

HRESULT AppController::SetNetworkSettings(const NetworkSettings& settings)
{
    if (!m_downloadState.IsStopped())
        return MODEL_E_INVALID_STATE;
    m_networkSettings.Set(settings);
    if (m_pDownloadManager)
        m_pDownloadManager->SetDownloadSettings(
            m_serviceSettings.GetProxyDownloadSettings()); // checked again when it starts
    return S_OK;
}

// With loginOnly the shot list stays untouched and no settings are handed over first. Otherwise
// the settings go first, and a failure there returns before the login and before the view changes.
HRESULT AppController::Login(bool loginOnly)
{
    if (loginOnly)
        return m_login.Login();

    const HRESULT settingsResult = m_login.GiveNetworkSettings();
    if (FAILED(settingsResult))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to set Zephrant web service network settings.",
                  static_cast<unsigned>(settingsResult));
        return settingsResult;
    }
    const HRESULT hr = m_login.Login();
    // The login result is kept until the end: list, total and page are reset after a failed login
    // as well.
    m_pViewController->ClearShotList();
    m_pViewController->SetTotalShotCount(0);
    m_pViewController->ResetShotListPage();
    return hr;
}
