#pragma once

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
    bool refreshPending = false;
    ShotFilterSettings pendingFilter{}; // the latest request's filter
    long long lastFileCheckUs = 0;
    bool firstFileCheck = true;
    // Runs each refresh of the service shot list; its destructor cancels and
    // joins a refresh still running.
    util::WorkerThread refreshWorker{"ShotListUpdate"};
};

} // namespace Trellick
