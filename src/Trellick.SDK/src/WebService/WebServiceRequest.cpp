/*
 * Builds requests on the configured client, for a path below the base URL or for a complete URL.
 * CreateHttpRequest reports failure as an HRESULT, and NewRequest wraps it for code that works
 * with exceptions.
 */
#include "WebService/WebService.h"

// The requests of the web service: made on its client, for its base URL.

namespace Trellick::SDK {

using appfw::net::IHttpRequest;
using appfw::net::NetworkException;

HRESULT WebService::CreateHttpRequest(appfw::net::HttpRequestType type, const char* path, bool absoluteUrl,
                                      IHttpRequest** ppRequest)
{
    if (path == nullptr || ppRequest == nullptr)
        return E_POINTER;
    if (m_pHttpClient == nullptr)
        return AFW_E_NOT_OPEN;
    const std::string url = absoluteUrl ? std::string(path) : JoinUrl(GetNetworkSettings().url, path);

    // Holds the request until its URL is accepted, so an early return releases it and *ppRequest
    // stays unwritten.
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
    // The original HRESULT travels in the exception.
    if (FAILED(hr))
        throw NetworkException("Failed to create HTTP request.", hr);
    return pRequest;
}

} // namespace Trellick::SDK
