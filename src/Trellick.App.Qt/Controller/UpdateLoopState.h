#pragma once

#include "Settings/NetworkSettings.h"

namespace Trellick {

// What the control loop keeps from one pass to the next.
struct UpdateLoopState
{
    NetworkSettings networkSettings; // the settings the web service was last given
    bool loginNeeded = false;
    bool loggedIn = false;
    long long lastLoginAttemptUs = 0; // 0 after a successful login
};

} // namespace Trellick
