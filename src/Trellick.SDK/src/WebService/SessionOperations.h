#pragma once

#include "WebService/ServiceConnection.h"
#include "Trellick/SDK/IWebService.h"

namespace Trellick::SDK {

// Login, traffic report and shot deletion: single requests that return no
// data; the traffic report under a stop that the caller gives (callerStopped,
// may be empty). Owned by the web service, which forwards these operations of
// its interfaces.
class SessionOperations
{
public:
    explicit SessionOperations(ServiceConnection& connection) : m_connection(connection) {}

    HRESULT Login(appfw::IErrorInfo** ppError);
    HRESULT SendTrafficReport(long long size, const char* type, const char* resourceName,
                              const RequestStop::Stopped& callerStopped, appfw::IErrorInfo** ppError);
    HRESULT DeleteShot(int shotId, appfw::IErrorInfo** ppError);

    // Time-out of the login request in milliseconds; every other request leaves it to the client.
    static constexpr int LoginTimeout = 10000;

private:
    ServiceConnection& m_connection;
};

} // namespace Trellick::SDK
