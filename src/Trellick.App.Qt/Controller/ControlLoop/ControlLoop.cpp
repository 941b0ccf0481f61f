#include "Controller/ControlLoop/ControlLoop.h"

#include <chrono>
#include <thread>

namespace Trellick {

namespace {

constexpr auto kPassInterval = std::chrono::milliseconds(100);
// A failed login is tried again once more than five seconds have passed.
constexpr long long kLoginRetryUs = 5000001;

// The loop's waits (the login retry, the downloaded-file check) are measured on
// the monotonic clock: setting the wall clock neither shortens nor lengthens them.
long long MonotonicMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

ControlLoop::ControlLoop(PendingValue<AppSettings>& appSettings, PendingValue<NetworkSettings>& networkSettings,
                         const DownloadState& downloads, IViewController* pViewController, WebServiceLogin& login,
                         DownloadServiceControl& downloadServices, NetworkServiceControl& networkServices,
                         ServiceShotList& shotList, ShotStatusReset& statusReset, DownloadedShotList& downloadedList,
                         DownloadedFileCheck& fileCheck, appfw::logging::LoggerHelper& logger)
    : m_appSettings(appSettings), m_networkSettings(networkSettings), m_downloads(downloads),
      m_pViewController(pViewController), m_login(login), m_downloadServices(downloadServices),
      m_networkServices(networkServices), m_shotList(shotList), m_statusReset(statusReset),
      m_downloadedList(downloadedList), m_fileCheck(fileCheck), m_logger(logger), m_clock(MonotonicMicroseconds)
{
}

void ControlLoop::Start()
{
    m_thread.Start([this](util::StdCancellationToken& token) { Run(token); });
}

void ControlLoop::RequestShotList(const ShotFilterSettings& filter)
{
    m_shotListRequest.Set(filter);
}

void ControlLoop::RequestDownloadedList(const ShotFilterSettings& filter)
{
    m_downloadedListRequest.Set(filter);
}

void ControlLoop::RequestDownloadedListAgain()
{
    m_downloadedListRequest.Raise();
}

// The page is the one the status monitor's refresh reads last, so the shots
// shown are the ones reset.
void ControlLoop::RequestStatusReset(unsigned long long session)
{
    m_statusResetRequest.Set({m_shotListRequest.Get(), session});
}

void ControlLoop::Run(util::StdCancellationToken& token)
{
    if (token.IsCancellationRequested())
        return;
    UpdateLoopState state;
    state.lastFileCheckUs = m_clock();
    for (;;)
    {
        RunPass(state);
        std::this_thread::sleep_for(kPassInterval);
        if (token.IsCancellationRequested())
            return;
    }
}

void ControlLoop::RunPass(UpdateLoopState& state)
{
    HandOverAppSettings();
    HandOverNetworkSettings(state);
    TakeShotListRequest(state);
    TakeStatusResetRequest(state);
    RefreshDownloadedListWhenRequested();
    if (!LoginWhenNeeded(state))
        return;
    // Each starts only a stopped service: one that a settings change stopped
    // starts again with the new settings.
    m_networkServices.Start();
    StartRefreshWhenPending(state);
    CheckDownloadedFilesWhenDue(state);
}

// Changed application settings reach the combine and transcode managers, and
// the update monitor stops to start again with them, while downloading is off.
void ControlLoop::HandOverAppSettings()
{
    AppSettings settings;
    if (!m_appSettings.IsChanged() || !m_downloads.IsStopped() ||
        !m_appSettings.Take(settings))
        return;
    m_downloadServices.HandOverAppSettings(settings);
    m_networkServices.StopUpdateMonitor();
}

// Changed network settings reach the web service while downloading is off; the
// services that use it stop, and a login follows.
void ControlLoop::HandOverNetworkSettings(UpdateLoopState& state)
{
    if (!m_networkSettings.IsChanged() || !m_downloads.IsStopped() ||
        !m_networkSettings.Take(state.networkSettings))
        return;
    m_networkServices.Stop();
    // The services' stops take a while: a login of the window's may have given
    // newer settings meanwhile, which the ones taken above must not undo.
    m_login.GiveNetworkSettings(&state.networkSettings);
    state.loginNeeded = true;
}

// Only the latest request counts; it waits for the login.
void ControlLoop::TakeShotListRequest(UpdateLoopState& state)
{
    if (m_shotListRequest.Take(state.pendingFilter))
        state.refreshPending = true;
}

void ControlLoop::TakeStatusResetRequest(UpdateLoopState& state)
{
    if (m_statusResetRequest.Take(state.reset))
        state.statusResetPending = true;
}

// The panel filters, sorts and pages the downloaded list itself: the
// request's filter is not needed for the read.
void ControlLoop::RefreshDownloadedListWhenRequested()
{
    ShotFilterSettings filter;
    if (!m_downloadedListRequest.Take(filter))
        return;
    LOG_INFO(m_logger, "Update downloaded shot list.");
    m_pViewController->NotifyDownloadShotListUpdateStart();
    const HRESULT hr = m_downloadedList.Update();
    if (FAILED(hr))
        LOG_WARN(m_logger, "Failed to update downloaded shot list.");
    m_pViewController->NotifyDownloadShotListUpdateFinish(hr);
    LOG_INFO(m_logger, "Downloaded shot list update finished.");
}

bool ControlLoop::LoginWhenNeeded(UpdateLoopState& state)
{
    if (!state.loginNeeded)
        return state.loggedIn;
    const long long now = m_clock();
    // Downloads started while the service refuses the login (an untrusted
    // certificate, a wrong password) would run without doing anything: they
    // learn of it at once, not after the pause between two tries.
    const bool downloading = m_downloads.IsRunning();
    const bool due =
        now - state.lastLoginAttemptUs >= kLoginRetryUs || (downloading && !state.loginFailedWhileDownloading);
    if (state.networkSettings.URL.empty() || state.networkSettings.UserID.empty() || !due)
    {
        state.loggedIn = false;
        return false;
    }
    const HRESULT hr = m_login.Login();
    if (FAILED(hr))
    {
        state.loggedIn = false;
        state.lastLoginAttemptUs = m_clock();
        state.loginFailedWhileDownloading = downloading;
        // The window shows it as a failure while downloading: a box (one
        // that names the host for an untrusted certificate), and the
        // downloads stop.
        if (downloading)
            m_pViewController->SetPopupMessage(hr);
        return false;
    }
    state.loggedIn = true;
    state.lastLoginAttemptUs = 0;
    state.loginNeeded = false;
    // The first page is read after every successful login.
    state.refreshPending = true;
    return true;
}

// A refresh or status reset still running stops at its next cancellation
// point and is waited for (a refresh reports its finish) before the next
// refresh starts. A status reset waits for the refresh that runs, so that it
// applies to the whole page; a refresh that starts first shows the page anew,
// with the statuses of the stopped downloads, and the reset is not needed.
void ControlLoop::StartRefreshWhenPending(UpdateLoopState& state)
{
    if (state.refreshPending)
    {
        state.refreshWorker.Cancel();
        state.refreshWorker.Wait(-1);
        const ShotFilterSettings filter = state.pendingFilter;
        state.refreshWorker.Start(
            [this, filter](util::StdCancellationToken& token) { m_shotList.Refresh(filter, token); });
        state.refreshPending = false;
        state.statusResetPending = false;
        return;
    }
    if (!state.statusResetPending || !state.refreshWorker.Wait(0))
        return;
    const StatusReset reset = state.reset;
    state.refreshWorker.Start([this, reset](util::StdCancellationToken& token) {
        m_statusReset.Run(reset.filter, reset.session, token);
    });
    state.statusResetPending = false;
}

void ControlLoop::CheckDownloadedFilesWhenDue(UpdateLoopState& state)
{
    const long long now = m_clock();
    // The monitoring interval alone is read on every pass.
    const int interval =
        m_appSettings.Read([](const AppSettings& settings) { return settings.MonitoringInterval; });
    const long long intervalMs = static_cast<long long>(interval) * 1000;
    if (!state.firstFileCheck && intervalMs > 0 && (now - state.lastFileCheckUs) / 1000 <= intervalMs)
        return;
    m_fileCheck.Run();
    state.firstFileCheck = false;
    state.lastFileCheckUs = m_clock();
}

} // namespace Trellick
