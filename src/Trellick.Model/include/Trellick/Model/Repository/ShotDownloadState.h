#pragma once

#include "Trellick/Model/Repository/ShotStatus.h"

namespace Trellick::Model::Repository {

// What decides whether a shot's download may be requested: its row's Status
// and SuspendFlag.
struct ShotDownloadState
{
    bool found = false; // whether a Shot row has the name
    ShotStatus status = ShotStatus::None;
    bool suspended = false;
};

} // namespace Trellick::Model::Repository
