#pragma once

#include "appfw/ComTypes.h"

namespace Trellick::Model::Service {

// Whether a failed request of the service's own (a page of the shot feed, a
// clip's list or file list at the service's address) says that the service
// or the network is away: by the code alone, a connection refused, a host, a
// network or a proxy not reached, or no answer within the request's limit.
// Those alone bring the network's box, and the downloads stop. A clip file's
// transfer is never judged by it: whatever its code and its host, a file's
// failure is its clip's.
class ServiceOutage
{
public:
    static bool Is(HRESULT hr);
    // Any failure of the framework's network layer: as a clip's result (only
    // its file list's outage, or the account's refusal that held when asked
    // again, gives one) it stops the downloads, and the window is told of it
    // once a run.
    static bool IsNetworkFailure(HRESULT hr);
};

} // namespace Trellick::Model::Service
