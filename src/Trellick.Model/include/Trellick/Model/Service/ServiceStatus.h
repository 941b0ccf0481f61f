#pragma once

#include <cstdint>

namespace Trellick::Model::Service {

// The life state of a service; IService::GetStatus answers it as an int.
enum class ServiceStatus : int32_t
{
    Stopped = 1, // no worker thread; the only state in which the setters and Start act
    Running = 2, // the worker thread was started (also after a Stop that ran out of time)
    Paused = 3,
};

} // namespace Trellick::Model::Service
