#include <chrono>
#include <thread>

#include "Controller/AppController.h"

using namespace Trellick;

namespace {

constexpr auto kPassInterval = std::chrono::milliseconds(100);
// A failed login is tried again once more than five seconds have passed.
constexpr long long kLoginRetryUs = 5000001;

} // namespace

void AppController::UpdateThread(util::StdCancellationToken& token)
{
    if (token.IsCancellationRequested())
        return;
    UpdateLoopState state;
    for (;;)
    {
        RunUpdatePass(state);
        std::this_thread::sleep_for(kPassInterval);
        if (token.IsCancellationRequested())
            return;
    }
}

// Steps of one pass. The list requests, the start of the update monitor and
// the thumbnail download after the login, the service list refresh and the
// downloaded-file check join the pass with the list work.
void AppController::RunUpdatePass(UpdateLoopState& state)
{
    HandOverAppSettings();
    HandOverNetworkSettings(state);
    LoginWhenNeeded(state);
}

// Changed application settings reach the combine and transcode managers, and
// the update monitor stops to start again with them, while downloading is off.
void AppController::HandOverAppSettings()
{
    AppSettings settings;
    {
        std::lock_guard<std::mutex> lock(m_appSettingsMutex);
        if (!m_isAppSettingsChanged)
            return;
    }
    if (!IsDownloadManagerStopped())
        return;
    {
        std::lock_guard<std::mutex> lock(m_appSettingsMutex);
        m_isAppSettingsChanged = false;
        settings = m_appSettings;
    }
    if (m_pCombineManager)
        m_pCombineManager->SetCombineSettings(GetProxyCombineSettings(&settings));
    if (m_pTranscodeManager)
        m_pTranscodeManager->SetTranscodeSettings(GetProxyTranscodeSettings(&settings));
    if (m_pUpdateMonitor)
        m_pUpdateMonitor->Stop(-1);
}

// Changed network settings reach the web service while downloading is off; the
// services that use it stop, and a login follows.
void AppController::HandOverNetworkSettings(UpdateLoopState& state)
{
    {
        std::lock_guard<std::mutex> lock(m_networkSettingsMutex);
        if (!m_isNetworkSettingsChanged)
            return;
    }
    if (!IsDownloadManagerStopped())
        return;
    {
        std::lock_guard<std::mutex> lock(m_networkSettingsMutex);
        state.networkSettings = m_networkSettings;
        m_isNetworkSettingsChanged = false;
    }
    if (m_pUpdateMonitor)
        m_pUpdateMonitor->Stop(-1);
    if (m_pThumbnailDownloadManager)
        m_pThumbnailDownloadManager->Stop(-1);
    m_pWebService->SetNetworkSettings(ToWebServiceSettings(state.networkSettings));
    state.loginNeeded = true;
}

bool AppController::LoginWhenNeeded(UpdateLoopState& state)
{
    if (!state.loginNeeded)
        return state.loggedIn;
    const long long now = m_clock();
    if (state.networkSettings.URL.empty() || state.networkSettings.UserID.empty() ||
        now - state.lastLoginAttemptUs < kLoginRetryUs)
    {
        state.loggedIn = false;
        return false;
    }
    if (FAILED(LoginWebService()))
    {
        state.loggedIn = false;
        state.lastLoginAttemptUs = m_clock();
        return false;
    }
    state.loggedIn = true;
    state.lastLoginAttemptUs = 0;
    state.loginNeeded = false;
    return true;
}
