#pragma once

#include <mutex>

#include "Record/ShotFilterSettings.h"

namespace Trellick {

// A pending refresh of one shot list: the views raise it, the control loop takes it.
struct ShotListRequest
{
    ShotFilterSettings filter;
    bool isRequested = false;
    std::mutex mutex; // guards both
};

} // namespace Trellick
