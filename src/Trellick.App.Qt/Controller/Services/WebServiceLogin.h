#pragma once

#include "Controller/ControllerContext.h"

namespace Trellick {

// Hands the network settings to the application's web service and logs it in.
class WebServiceLogin
{
public:
    explicit WebServiceLogin(ControllerContext& context) : m_context(context) {}

    // Gives the web service the latest network settings, read and written under
    // their lock, so that a write from an earlier read never undoes a later one;
    // pGiven, when set, receives what was given.
    HRESULT GiveNetworkSettings(NetworkSettings* pGiven = nullptr);
    // A failure is logged without the passwords.
    HRESULT Login();

private:
    static SDK::NetworkSettings ToWebServiceSettings(const NetworkSettings& settings);

    ControllerContext& m_context;
    appfw::logging::LoggerHelper& m_logger = m_context.logger;
};

} // namespace Trellick
