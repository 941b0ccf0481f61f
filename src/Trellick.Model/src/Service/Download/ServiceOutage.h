#pragma once

#include "appfw/ComTypes.h"

namespace Trellick::Model::Service {

// Which failures of a request are the service's or the network's as a whole:
// nothing answered (the connection refused, the host, the network or the proxy
// not reached, no answer within the limit). Whatever the service answers, an
// error status or a body that does not read, is a failure of what was asked
// for: a file's failure stays its clip's.
class ServiceOutage
{
public:
    static bool Is(HRESULT hr);
    // Any failure of the framework's network layer, as the window shows it.
    static bool IsNetworkFailure(HRESULT hr);
};

} // namespace Trellick::Model::Service
