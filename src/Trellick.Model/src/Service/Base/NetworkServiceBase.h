#pragma once

#include <string>

#include "Service/Base/ServiceBase.h"
#include "Trellick/Model/Service/INetworkService.h"
#include "Trellick/SDK/NetworkSettings.h"

namespace Trellick::Model::Service {

// A service with the user's account and HTTP proxy for the cloud service.
class NetworkServiceBase : public ServiceBase, public INetworkService
{
public:
    explicit NetworkServiceBase(const char* name);

    DECLARE_IUNKNOWN
    DECLARE_ISERVICE_FORWARDS(ServiceBase)

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // INetworkService
    HRESULT SetCredential(const NetworkCredential& credential) override;
    HRESULT SetProxySettings(const NetworkProxySettings& settings) override;

protected:
    // The web service's settings: the given server URL with the stored account
    // and proxy. The caller holds the service mutex, or is OnStart (account
    // and proxy change only while the service is stopped).
    Trellick::SDK::NetworkSettings MakeNetworkSettings(const std::string& url) const;

private:
    NetworkCredential m_credential;
    NetworkProxySettings m_proxySettings;
};

} // namespace Trellick::Model::Service

// The IService and INetworkService operations of a service's own interface
// (derived from INetworkService), answered by Base.
#define DECLARE_INETWORKSERVICE_FORWARDS(Base)                                                                   \
    DECLARE_ISERVICE_FORWARDS(Base)                                                                              \
    HRESULT SetCredential(const Trellick::Model::Service::NetworkCredential& credential) override               \
    {                                                                                                            \
        return Base::SetCredential(credential);                                                                  \
    }                                                                                                            \
    HRESULT SetProxySettings(const Trellick::Model::Service::NetworkProxySettings& settings) override            \
    {                                                                                                            \
        return Base::SetProxySettings(settings);                                                                 \
    }
