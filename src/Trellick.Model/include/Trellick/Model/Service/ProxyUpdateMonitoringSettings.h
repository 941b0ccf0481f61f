#pragma once

#include <cstdint>
#include <string>

namespace Trellick::Model::Service {

// How the update monitor polls the cloud service.
struct ProxyUpdateMonitoringSettings
{
    std::string url;         // server URL; used only for a web service the monitor makes itself
    int32_t interval = 0;    // seconds between the end of one poll and the start of the next
};

} // namespace Trellick::Model::Service
