#pragma once

#include "Controller/ControlLoop/PendingValue.h"
#include "Settings/NetworkSettings.h"
#include "Trellick/SDK/IWebService.h"
#include "appfw/logging/LoggerHelper.h"
#include "comptr.h"

namespace Trellick {

// Hands the network settings to the application's web service and logs it in.
class WebServiceLogin
{
public:
    WebServiceLogin(const ComPtr<SDK::IWebService>& pWebService, const PendingValue<NetworkSettings>& networkSettings,
                    appfw::logging::LoggerHelper& logger)
        : m_pWebService(pWebService), m_networkSettings(networkSettings), m_logger(logger)
    {
    }

    // Gives the web service the latest network settings, read and written under
    // their lock, so that a write from an earlier read never undoes a later one;
    // pGiven, when set, receives what was given.
    HRESULT GiveNetworkSettings(NetworkSettings* pGiven = nullptr);
    // A failure is logged without the passwords.
    HRESULT Login();

private:
    static SDK::NetworkSettings ToWebServiceSettings(const NetworkSettings& settings);

    const ComPtr<SDK::IWebService>& m_pWebService;
    const PendingValue<NetworkSettings>& m_networkSettings;
    appfw::logging::LoggerHelper& m_logger;
};

} // namespace Trellick
