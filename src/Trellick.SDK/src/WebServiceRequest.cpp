/*
 * Builds, sends and checks HTTP requests, and turns what goes wrong into exceptions. NewRequest
 * makes a request below the configured base URL, SendAndCheck sends it and hands back a response
 * only for a 2xx status, and ParseXml reads the body into a document. Failures of these steps
 * travel as NetworkException, which ReportFailure turns into an HRESULT and error info;
 * CreateHttpRequest returns its HRESULT directly, and ParseXml tells by false that a body is
 * unusable.
 */
#include <chrono>
#include <thread>

#include <tinyxml2.h>

#include "HttpResponseHelper.h"
#include "WebService.h"
#include "appfw/ErrorInfo.h"
#include "appfw/net/NetworkErrors.h"

// The conventions that every request of the web service follows.

namespace Trellick::SDK {

using appfw::net::HttpResponseHelper;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::IHttpResponse;
using appfw::net::NetworkException;

namespace {

// The client renews its connections once no request is registered; the
// requests of other threads end within their own time-outs.
constexpr auto kPendingRetryPause = std::chrono::milliseconds(10);
constexpr auto kPendingRetryLimit = std::chrono::seconds(60);

} // namespace

// Leaves exactly one slash at the joint: "base/" with "/rest", and "base" with "rest", both give
// "base/rest". An empty base gives the path unchanged. The path must not be null, which
// CreateHttpRequest checks first.
std::string WebService::JoinUrl(const std::string& baseUrl, const char* path)
{
    std::string url = baseUrl;
    if (!url.empty())
    {
        const bool baseEndsWithSlash = url.back() == '/';
        const bool pathStartsWithSlash = path[0] == '/';
        if (baseEndsWithSlash && pathStartsWithSlash)
            url.pop_back();
        else if (!baseEndsWithSlash && !pathStartsWithSlash)
            url += '/';
    }
    return url + path;
}

// With absoluteUrl the path is the complete URL and the configured base is ignored. On success the
// caller owns the reference in ppRequest; on failure ppRequest is not written.
HRESULT WebService::CreateHttpRequest(appfw::net::HttpRequestType type, const char* path, bool absoluteUrl,
                                      IHttpRequest** ppRequest)
{
    if (path == nullptr || ppRequest == nullptr)
        return E_POINTER;
    if (m_pHttpClient == nullptr)
        return AFW_E_NOT_OPEN;
    const std::string url = absoluteUrl ? std::string(path) : JoinUrl(GetNetworkSettings().url, path);

    ComPtr<IHttpRequest> pRequest;
    HRESULT hr = m_pHttpClient->CreateRequest(type, &pRequest);
    if (FAILED(hr))
        return hr;
    hr = pRequest->SetURL(url.c_str());
    if (FAILED(hr))
        return hr;
    *ppRequest = pRequest.Detach();
    return S_OK;
}

ComPtr<IHttpRequest> WebService::NewRequest(appfw::net::HttpRequestType type, const char* path)
{
    ComPtr<IHttpRequest> pRequest;
    const HRESULT hr = CreateHttpRequest(type, path, false, &pRequest);
    if (FAILED(hr))
        throw NetworkException("Failed to create HTTP request.", hr);
    return pRequest;
}

// Sends again while the client answers that requests are pending, and throws on any other failure.
ComPtr<IHttpResponse> WebService::Send(IHttpClient* pClient, IHttpRequest* pRequest, int timeout)
{
    ComPtr<IHttpResponse> pResponse;
    HRESULT hr = pClient->SendRequest(pRequest, &pResponse, timeout);
    // The limit runs from the end of the first attempt, so a slow first call does not use up the
    // time for retries.
    const auto deadline = std::chrono::steady_clock::now() + kPendingRetryLimit;
    while (hr == appfw::net::AFW_NETWORK_E_REQUESTS_PENDING && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(kPendingRetryPause);
        // Drops a response of the failed attempt, so that the status reported below belongs to the
        // last one.
        pResponse.Reset();
        hr = pClient->SendRequest(pRequest, &pResponse, timeout);
    }
    if (FAILED(hr))
    {
        // A failed send may come without a response; the message then carries status 0 and an
        // empty reason.
        int statusCode = 0;
        std::string reason;
        if (pResponse)
        {
            statusCode = GetStatusCode(pResponse);
            reason = HttpResponseHelper::GetReasonPhrase(pResponse);
        }
        throw NetworkException(
            appfw::AppFrameworkException::FormatMessage("Failed to send HTTP request. : %d %s", statusCode,
                                                        reason.c_str()),
            hr);
    }
    // Success without a response is an error too, so callers can use the result without a null
    // test.
    if (!pResponse)
        throw NetworkException("Failed to get status code.", E_POINTER);
    return pResponse;
}

int WebService::GetStatusCode(IHttpResponse* pResponse)
{
    int statusCode = 0;
    const HRESULT hr = pResponse->GetStatusCode(&statusCode);
    if (FAILED(hr))
        throw NetworkException("Failed to get status code.", hr);
    return statusCode;
}

// Anything outside 200 to 299 throws, redirects included. The code is E_FAIL whatever the status,
// which appears only in the message.
void WebService::CheckStatus(IHttpResponse* pResponse, int statusCode)
{
    if (statusCode >= 200 && statusCode <= 299)
        return;
    const std::string reason = HttpResponseHelper::GetReasonPhrase(pResponse);
    throw NetworkException(
        appfw::AppFrameworkException::FormatMessage("HTTP Response : %d %s", statusCode, reason.c_str()), E_FAIL);
}

ComPtr<IHttpResponse> WebService::SendAndCheck(IHttpClient* pClient, IHttpRequest* pRequest, int timeout)
{
    ComPtr<IHttpResponse> pResponse = Send(pClient, pRequest, timeout);
    CheckStatus(pResponse, GetStatusCode(pResponse));
    return pResponse;
}

bool WebService::ParseXml(IHttpResponse* pResponse, tinyxml2::XMLDocument& document, Util::XmlBodyCheck::Kind kind)
{
    std::vector<unsigned char> content = HttpResponseHelper::GetContent(pResponse);
    const size_t length = content.size();
    if (!Util::XmlBodyCheck::IsAcceptable(reinterpret_cast<const char*>(content.data()), length, kind))
        return false;
    // The length was taken before this terminator, so the parser is not given the zero as text.
    // The data pointer is fetched again below because push_back may move the buffer.
    content.push_back('\0');
    return document.Parse(reinterpret_cast<const char*>(content.data()), length) == tinyxml2::XML_SUCCESS;
}

// Adds nothing for a null collection or when the enumeration cannot start; neither case is
// reported to the caller.
void WebService::AddQueryParams(IHttpRequest* pRequest, IKeyValueCollection* pQuery)
{
    if (pQuery == nullptr)
        return;
    ComPtr<IKeyValueEnumerator> pEnumerator;
    if (FAILED(pQuery->Enumerate(&pEnumerator)) || !pEnumerator)
        return;
    const char* key = nullptr;
    const char* value = nullptr;
    while (pEnumerator->Next(1, &key, &value, nullptr) == S_OK)
    {
        const std::string name = key;
        // These two names are held back from the request; every other pair is offered to it.
        if (name == "maximum" || name == "lastupdate")
            continue;
        // A pair with an empty value is refused by the request and so not sent.
        pRequest->AddQueryParam(key, value);
    }
}

// Returns the exception's code even when ppError is null. With E_FAIL the text starts with
// "[0x80004005]".
HRESULT WebService::ReportFailure(const NetworkException& failure, const char* operation, appfw::IErrorInfo** ppError)
{
    const HRESULT code = failure.GetCode();
    if (ppError != nullptr)
    {
        const std::string text = appfw::AppFrameworkException::FormatMessage(
            "[0x%08X] %s", static_cast<unsigned int>(code), failure.what());
        const std::string source = std::string("WebService::") + operation + "()";
        appfw::ErrorInfo::Report(ppError, source.c_str(), text.c_str());
    }
    return code;
}

} // namespace Trellick::SDK
