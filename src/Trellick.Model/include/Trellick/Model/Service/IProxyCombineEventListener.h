#pragma once

#include "Trellick/Model/Service/CombineStatus.h"
#include "appfw/ComTypes.h"

namespace Trellick::Model::Service {

// Receives the combine service's events; implemented by the application.
// Neither owned nor reference-counted by the service; results are ignored.
class IProxyCombineEventListener
{
public:
    virtual HRESULT OnShotCombineStatusChanged(long long shotId, CombineStatus status, bool manual) = 0;
    // The shot's combine failed.
    virtual HRESULT OnShotCombineStatusError(long long shotId) = 0;
    virtual HRESULT OnShotCombineProgressUpdated(long long shotId, float progress) = 0;
    // A failure to tell; toolMessage holds ffmpeg's own words for
    // MODEL_E_FFMPEG_FAILED, and is empty for any other hr.
    virtual HRESULT OnShotCombineError(int hr, const char* toolMessage) = 0;

protected:
    ~IProxyCombineEventListener() = default;
};

} // namespace Trellick::Model::Service
