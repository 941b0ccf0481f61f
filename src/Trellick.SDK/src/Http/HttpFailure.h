#pragma once

#include "appfw/net/IHttpResponse.h"
#include "appfw/net/NetworkException.h"

namespace Trellick::SDK {

// What a request that did not succeed becomes: the client's failure to send
// it, or an answer outside 200 to 299. The web service's operations and the
// transfer objects report both alike.
class HttpFailure
{
public:
    // The status code, 0 without a response; throws "Failed to get status code."
    // when it cannot be read.
    static int StatusCode(appfw::net::IHttpResponse* pResponse);
    static bool IsSuccess(int statusCode) { return statusCode >= 200 && statusCode <= 299; }
    // The reason phrase, empty without a response.
    static std::string Reason(appfw::net::IHttpResponse* pResponse);

    // "Failed to send HTTP request. : %d %s" (status code, reason), carrying hr.
    static appfw::net::NetworkException SendFailed(appfw::net::IHttpResponse* pResponse, HRESULT hr);
    // "HTTP Response : %d %s" (status code, reason), carrying code.
    static appfw::net::NetworkException BadStatus(appfw::net::IHttpResponse* pResponse, HRESULT code = E_FAIL);
    // Throws SendFailed when hr is a failure, BadStatus for a status outside
    // 200 to 299; otherwise returns the status code.
    static int Check(appfw::net::IHttpResponse* pResponse, HRESULT hr);
};

} // namespace Trellick::SDK
