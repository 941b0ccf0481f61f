#pragma once

#include "Trellick/Model/Service/IService.h"
#include "Trellick/Model/Service/NetworkCredential.h"
#include "Trellick/Model/Service/NetworkProxySettings.h"

namespace Trellick::Model::Service {

inline constexpr GUID IID_INetworkService = {0xC2392244, 0x0F20, 0x4FB1, {0x89, 0x5B, 0x0B, 0xEB, 0x14, 0x1A, 0x62, 0xD9}};

// A service that reaches the cloud service with the user's account and proxy.
struct INetworkService : public IService
{
    // S_OK, or MODEL_E_INVALID_STATE unless stopped.
    virtual HRESULT SetCredential(const NetworkCredential& credential) = 0;
    // S_OK; E_INVALIDARG for a manual proxy without host, port or user;
    // MODEL_E_INVALID_STATE unless stopped.
    virtual HRESULT SetProxySettings(const NetworkProxySettings& settings) = 0;
};

} // namespace Trellick::Model::Service
