#pragma once

#include "Controller/ControlLoop/StatusReset.h"
#include "Record/ShotFilterSettings.h"
#include "Settings/NetworkSettings.h"
#include "Util/WorkerThread.h"

namespace Trellick {

// What the control loop keeps from one pass to the next.
struct UpdateLoopState
{
    NetworkSettings networkSettings; // the settings the web service was last given
    bool loginNeeded = false;
    bool loggedIn = false;
    long long lastLoginAttemptUs = 0; // 0 after a successful login
    bool loginFailedWhileDownloading = false; // the last failed login came while downloads ran
    bool refreshPending = false;
    ShotFilterSettings pendingFilter{}; // the latest request's filter
    // A status reset after a stop of the downloads, waiting for the refresh
    // worker; a refresh that starts meanwhile shows the page anew instead.
    bool statusResetPending = false;
    StatusReset reset{};
    long long lastFileCheckUs = 0;
    bool firstFileCheck = true;
    // Runs each refresh of the service shot list and each status reset; its
    // destructor cancels and joins the one still running.
    util::WorkerThread refreshWorker{"ShotListUpdate"};
};

} // namespace Trellick
