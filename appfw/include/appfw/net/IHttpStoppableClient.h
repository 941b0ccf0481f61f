#pragma once

#include "appfw/IUnknown.h"
#include "appfw/net/IHttpRequest.h"
#include "appfw/net/IHttpResponse.h"
#include "appfw/net/IHttpStopControl.h"

namespace appfw::net {

inline constexpr GUID IID_IHttpStoppableClient = {0x4CFF0847, 0x7E57, 0x4048, {0x82, 0x14, 0xCE, 0x14, 0xB3, 0x4A, 0x65, 0x0B}};

// Optional interface of an HTTP client, found through QueryInterface: a plain
// request that its caller ends while it is under way, as a download's control
// ends a download.
struct IHttpStoppableClient : public IUnknown
{
    // As IHttpClient::SendRequest, but pStop (borrowed for the call, may be
    // null) is asked while the request waits, and its stop ends the request
    // at once: the answer is then S_FALSE, and what the response holds is no
    // answer of the server's.
    virtual HRESULT SendRequest(IHttpRequest* pRequest, IHttpResponse** ppResponse, int timeout,
                                IHttpStopControl* pStop) = 0;
};

} // namespace appfw::net
