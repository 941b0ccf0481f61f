/*
 * Checks arguments and manages the result objects around transfers that a derived transport
 * carries out. SendRequest, Download and Upload each create a response, let their hook fill it and
 * hand it to the caller even when the hook fails, so the caller has to release it whatever the
 * HRESULT says. The credential and proxy objects live as long as the client and are handed out
 * themselves, not as copies, so a change made through them is seen by the transport when it next
 * reads them.
 */
#include "net/HttpClient.h"

#include "comptr.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"
#include "net/NetworkCredential.h"
#include "net/NetworkProxySettings.h"

namespace appfw::net {

HttpClient::HttpClient(const char* name)
    : Unknown(name, nullptr), m_pCredential(new NetworkCredential()), m_pProxySettings(new NetworkProxySettings())
{
    // The client holds its own counted reference to both objects until its destructor, so a caller
    // that fetched one may keep it beyond the client's life.
    m_pCredential->AddRef();
    m_pProxySettings->AddRef();
}

HttpClient::~HttpClient()
{
    m_pProxySettings->Release();
    m_pCredential->Release();
}

HRESULT HttpClient::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IHttpClient)
        return GetInterface(static_cast<IHttpClient*>(this), ppOut);
    if (iid == IID_IHttpStoppableClient)
        return GetInterface(static_cast<IHttpStoppableClient*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT HttpClient::FinalConstruct()
{
    return S_OK;
}

HRESULT HttpClient::CreateRequest(HttpRequestType type, IHttpRequest** ppRequest)
{
    // Only the ends of the range are compared, so GET and DELETE must stay the lowest and highest
    // values of the enum.
    if (type < HttpRequestType::GET || type > HttpRequestType::DELETE)
        return E_INVALIDARG;
    if (ppRequest == nullptr)
        return E_POINTER;
    HttpRequest* pRequest = new HttpRequest(type);
    // This reference belongs to the caller, who has to release it.
    pRequest->AddRef();
    *ppRequest = pRequest;
    return S_OK;
}

HRESULT HttpClient::SendRequest(IHttpRequest* pRequest, IHttpResponse** ppResponse, int timeout)
{
    // Without a stop control, an S_FALSE from the hook reaches the caller as S_OK.
    return SendRequest(pRequest, ppResponse, timeout, nullptr);
}

HRESULT HttpClient::SendRequest(IHttpRequest* pRequest, IHttpResponse** ppResponse, int timeout,
                                IHttpStopControl* pStop)
{
    if (pRequest == nullptr || ppResponse == nullptr)
        return E_POINTER;
    ComPtr<IHttpResponse> response(new HttpResponse());
    // The result is kept aside so that the response can be handed over before success or failure
    // is decided.
    const HRESULT hr = OnSendRequest(pRequest, response.Get(), timeout, pStop);
    *ppResponse = response.Detach();
    // Only a caller's stop answers S_FALSE; any other success is S_OK.
    if (hr == S_FALSE && pStop != nullptr)
        return S_FALSE;
    return FAILED(hr) ? hr : S_OK;
}

HRESULT HttpClient::AbortRequest(unsigned long long requestId)
{
    return OnAbortRequest(requestId);
}

HRESULT HttpClient::Download(IHttpRequest* pRequest, IHttpDownloadEventListener* pListener, IHttpResponse** ppResponse,
                             int timeout)
{
    if (pRequest == nullptr || pListener == nullptr || ppResponse == nullptr)
        return E_POINTER;
    *ppResponse = nullptr;
    HttpRequestType type;
    // Asked through the interface, as the request may be some other implementation of
    // IHttpRequest. If this fails, the caller's response pointer is already null.
    HRESULT hr = pRequest->GetRequestType(&type);
    if (FAILED(hr))
        return hr;
    // Refused before a response exists, so the transport's hook sees only GET and POST.
    if (type != HttpRequestType::GET && type != HttpRequestType::POST)
        return E_INVALIDARG;
    ComPtr<IHttpResponse> response(new HttpResponse());
    hr = OnDownload(pRequest, response.Get(), pListener, timeout);
    *ppResponse = response.Detach();
    // Passed on unchanged, unlike in SendRequest, so another success code from the hook stays
    // visible.
    return hr;
}

HRESULT HttpClient::Upload(IHttpRequest* pRequest, IHttpUploadEventListener* pListener, IHttpResponse** ppResponse)
{
    if (pRequest == nullptr || pListener == nullptr || ppResponse == nullptr)
        return E_POINTER;
    *ppResponse = nullptr;
    HttpRequestType type;
    HRESULT hr = pRequest->GetRequestType(&type);
    if (FAILED(hr))
        return hr;
    // Narrower than Download: an upload has to be a POST.
    if (type != HttpRequestType::POST)
        return E_INVALIDARG;
    ComPtr<IHttpResponse> response(new HttpResponse());
    hr = OnUpload(pRequest, response.Get(), pListener);
    *ppResponse = response.Detach();
    return hr;
}

HRESULT HttpClient::GetCredential(INetworkCredential** ppCredential)
{
    if (ppCredential == nullptr)
        return E_POINTER;
    m_pCredential->AddRef();
    *ppCredential = m_pCredential;
    return S_OK;
}

HRESULT HttpClient::GetProxySettings(INetworkProxySettings** ppSettings)
{
    if (ppSettings == nullptr)
        return E_POINTER;
    m_pProxySettings->AddRef();
    *ppSettings = m_pProxySettings;
    return S_OK;
}

} // namespace appfw::net
