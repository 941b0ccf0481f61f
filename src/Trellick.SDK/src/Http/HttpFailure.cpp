/*
 * Turns the outcome of an HTTP request into a status code or a NetworkException. Check is the main
 * path: it judges the send result first and the status second, while SendFailed and BadStatus only
 * build their exceptions and leave the throwing to the caller.
 */
#include "Http/HttpFailure.h"

#include "Http/HttpResponseHelper.h"

namespace Trellick::SDK {

using appfw::AppFrameworkException;
using appfw::net::IHttpResponse;
using appfw::net::NetworkException;

int HttpFailure::StatusCode(IHttpResponse* pResponse)
{
    if (pResponse == nullptr)
        return 0;
    int statusCode = 0;
    const HRESULT hr = pResponse->GetStatusCode(&statusCode);
    if (FAILED(hr))
        throw NetworkException("Failed to get status code.", hr);
    return statusCode;
}

std::string HttpFailure::Reason(IHttpResponse* pResponse)
{
    return pResponse != nullptr ? appfw::net::HttpResponseHelper::GetReasonPhrase(pResponse) : std::string();
}

NetworkException HttpFailure::SendFailed(IHttpResponse* pResponse, HRESULT hr)
{
    // Without a response the text ends in ": 0 " and an empty reason. Reading the status or the
    // reason can itself throw, and that exception then takes the place of this one, so hr is lost.
    const int statusCode = StatusCode(pResponse);
    return NetworkException(AppFrameworkException::FormatMessage("Failed to send HTTP request. : %d %s", statusCode,
                                                                 Reason(pResponse).c_str()),
                            hr);
}

NetworkException HttpFailure::BadStatus(IHttpResponse* pResponse, HRESULT code)
{
    const int statusCode = StatusCode(pResponse);
    return NetworkException(
        AppFrameworkException::FormatMessage("HTTP Response : %d %s", statusCode, Reason(pResponse).c_str()), code);
}

int HttpFailure::Check(IHttpResponse* pResponse, HRESULT hr)
{
    if (FAILED(hr))
        throw SendFailed(pResponse, hr);
    const int statusCode = StatusCode(pResponse);
    if (!IsSuccess(statusCode))
        throw BadStatus(pResponse);
    return statusCode;
}

} // namespace Trellick::SDK
