#pragma once

#include <mutex>

#include "Record/ShotFilterSettings.h"

namespace Trellick {

// A pending reset of the statuses shown after a stop of the downloads: the
// stop raises it, the control loop hands it to the refresh worker.
struct StatusResetRequest
{
    ShotFilterSettings filter;      // the status monitor's page when the downloads stopped
    unsigned long long session = 0; // the downloading session that ended
    bool isRequested = false;
    std::mutex mutex; // guards all three
};

} // namespace Trellick
