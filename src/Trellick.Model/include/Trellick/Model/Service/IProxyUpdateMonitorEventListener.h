#pragma once

namespace Trellick::Model::Service {

// Told by the update monitor, on the monitor's thread, about a newly uploaded shot.
class IProxyUpdateMonitorEventListener
{
public:
    virtual void OnUpdateShot(int shotNumber, bool published) = 0;
};

} // namespace Trellick::Model::Service
