#pragma once

#include "Record/ShotFilterSettings.h"

namespace Trellick {

// A reset of the statuses shown after a stop of the downloads: the stop asks
// for it, the control loop hands it to the refresh worker.
struct StatusReset
{
    ShotFilterSettings filter;      // the status monitor's page when the downloads stopped
    unsigned long long session = 0; // the downloading session that ended
};

} // namespace Trellick
