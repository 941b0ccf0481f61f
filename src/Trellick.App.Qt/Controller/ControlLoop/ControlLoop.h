#pragma once

#include <functional>

#include "Controller/ControlLoop/PendingValue.h"
#include "Controller/ControlLoop/StatusReset.h"
#include "Controller/ControlLoop/UpdateLoopState.h"
#include "Controller/DownloadedList/DownloadedShotList.h"
#include "Controller/Files/DownloadedFileCheck.h"
#include "Controller/IViewController.h"
#include "Controller/Services/DownloadServiceControl.h"
#include "Controller/Services/DownloadState.h"
#include "Controller/Services/NetworkServiceControl.h"
#include "Controller/Services/WebServiceLogin.h"
#include "Controller/ShotList/ServiceShotList.h"
#include "Controller/ShotList/ShotStatusReset.h"
#include "Util/WorkerThread.h"

namespace Trellick {

// The controller's control loop: one pass every 100 ms on a thread of its own
// hands changed settings on, logs in, starts the network services, runs the
// refreshes the views ask for and checks the downloaded files when due. The
// views' requests wait here until a pass takes them.
class ControlLoop
{
public:
    // Microseconds of the monotonic clock; the tests give their own.
    using Clock = std::function<long long()>;
    ControlLoop(PendingValue<AppSettings>& appSettings, PendingValue<NetworkSettings>& networkSettings,
                const DownloadState& downloads, IViewController* pViewController, WebServiceLogin& login,
                DownloadServiceControl& downloadServices, NetworkServiceControl& networkServices,
                ServiceShotList& shotList, ShotStatusReset& statusReset, DownloadedShotList& downloadedList,
                DownloadedFileCheck& fileCheck, appfw::logging::LoggerHelper& logger);

    void SetClock(Clock clock) { m_clock = std::move(clock); }
    void Start();
    // Raises the loop's token; does not wait.
    void Cancel() { m_thread.Cancel(); }
    // false when the loop has not ended within timeoutMs (negative: no limit).
    bool Wait(int timeoutMs) { return m_thread.Wait(timeoutMs); }

    // Only the latest request counts; it waits for the login.
    void RequestShotList(const ShotFilterSettings& filter);
    void RequestDownloadedList(const ShotFilterSettings& filter);
    // The downloaded-shot list is read again with the filter it has.
    void RequestDownloadedListAgain();
    // The statuses of the status monitor's page go back to None once no
    // refresh runs; session is the downloading session that ended.
    void RequestStatusReset(unsigned long long session);

private:
    void Run(util::StdCancellationToken& token);
    void RunPass(UpdateLoopState& state);
    void HandOverAppSettings();
    void HandOverNetworkSettings(UpdateLoopState& state);
    void TakeShotListRequest(UpdateLoopState& state);
    void TakeStatusResetRequest(UpdateLoopState& state);
    void RefreshDownloadedListWhenRequested();
    // Logs in when a login is needed and due; false while not logged in.
    bool LoginWhenNeeded(UpdateLoopState& state);
    // A refresh, or else the status reset after a stop once no refresh runs.
    void StartRefreshWhenPending(UpdateLoopState& state);
    void CheckDownloadedFilesWhenDue(UpdateLoopState& state);

    PendingValue<AppSettings>& m_appSettings;
    PendingValue<NetworkSettings>& m_networkSettings;
    const DownloadState& m_downloads;
    IViewController* m_pViewController;
    WebServiceLogin& m_login;
    DownloadServiceControl& m_downloadServices;
    NetworkServiceControl& m_networkServices;
    ServiceShotList& m_shotList;
    ShotStatusReset& m_statusReset;
    DownloadedShotList& m_downloadedList;
    DownloadedFileCheck& m_fileCheck;
    appfw::logging::LoggerHelper& m_logger;
    Clock m_clock;
    // The views' requests: only the latest counts.
    PendingValue<ShotFilterSettings> m_shotListRequest;
    PendingValue<ShotFilterSettings> m_downloadedListRequest;
    PendingValue<StatusReset> m_statusResetRequest;
    util::WorkerThread m_thread{"ControlLoop"};
};

} // namespace Trellick
