#pragma once

#include "Controller/ControlLoop/PendingValue.h"
#include "Settings/NetworkSettings.h"
#include "Trellick/Model/Service/INetworkService.h"
#include "Trellick/SDK/IWebService.h"
#include "appfw/logging/LoggerHelper.h"
#include "comptr.h"

namespace Trellick {

// What a service that talks to the cloud service is given before it starts:
// the account and the proxy of the network settings, and the application's
// web service, which the control loop logs in.
class ServiceAccess
{
public:
    ServiceAccess(const ComPtr<SDK::IWebService>& pWebService, const PendingValue<NetworkSettings>& networkSettings,
                  appfw::logging::LoggerHelper& logger)
        : m_pWebService(pWebService), m_networkSettings(networkSettings), m_logger(logger)
    {
    }

    // Whether the settings hold a user ID and a password.
    bool HasAccount() const;
    // Hands the account and the proxy to the service; a refusal is logged.
    HRESULT GiveAccount(Model::Service::INetworkService* pService) const;
    // Lets the service use the application's web service instead of one of its own.
    void ShareWebService(IUnknown* pService) const;

private:
    const ComPtr<SDK::IWebService>& m_pWebService;
    const PendingValue<NetworkSettings>& m_networkSettings;
    appfw::logging::LoggerHelper& m_logger;
};

} // namespace Trellick
