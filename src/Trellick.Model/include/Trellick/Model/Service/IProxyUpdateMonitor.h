#pragma once

#include "Trellick/Model/Service/INetworkService.h"
#include "Trellick/Model/Service/IProxyUpdateMonitorEventListener.h"
#include "Trellick/Model/Service/ProxyUpdateMonitoringSettings.h"

namespace Trellick::Model::Service {

inline constexpr GUID CLSID_ProxyUpdateMonitor = {
    0xF8DCB5B6, 0x27A0, 0x4DD6, {0xA9, 0xB3, 0xDE, 0xBE, 0xA7, 0xD0, 0x87, 0x30}};
inline constexpr GUID IID_IProxyUpdateMonitor = {
    0x0E7DD386, 0xD6EE, 0x4FC6, {0x8E, 0x86, 0x47, 0x48, 0x59, 0x1E, 0x6A, 0xBD}};

// Polls the cloud service for the most recently uploaded shot and tells its
// listener when a newer upload appears.
struct IProxyUpdateMonitor : public INetworkService
{
    // S_OK, or MODEL_E_INVALID_STATE unless stopped; the values are not checked.
    virtual HRESULT SetUpdateMonitoringSettings(const ProxyUpdateMonitoringSettings& settings) = 0;
    // S_OK (null: no events), or MODEL_E_INVALID_STATE unless stopped.
    virtual HRESULT SetUpdateMonitorEventListener(IProxyUpdateMonitorEventListener* pListener) = 0;
};

} // namespace Trellick::Model::Service
