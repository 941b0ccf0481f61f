#pragma once

#include "appfw/IUnknown.h"

namespace Trellick::Model::Service {

inline constexpr GUID IID_IService = {0xAE893A49, 0xD798, 0x4A64, {0xA8, 0x70, 0xB3, 0xA3, 0xEC, 0xD5, 0xE8, 0x26}};

// Start, stop within a time budget, pause and status of a model service.
struct IService : public IUnknown
{
    // A ServiceStatus value.
    virtual int GetStatus() = 0;
    // S_OK when now running; S_FALSE when it was not stopped; else the start's failure.
    virtual HRESULT Start() = 0;
    // S_FALSE when already stopped; MODEL_E_TIMEOUT when the worker did not end
    // within timeoutMs (negative: no limit); else the result of the stop.
    virtual HRESULT Stop(int timeoutMs) = 0;
    // S_OK when now paused; S_FALSE when it already was; MODEL_E_INVALID_STATE when stopped.
    virtual HRESULT Pause() = 0;
};

} // namespace Trellick::Model::Service
