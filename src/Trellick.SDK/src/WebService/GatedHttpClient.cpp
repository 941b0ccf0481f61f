/*
 * Wraps an HTTP client so that sends, downloads and uploads pass through the current AccountGate,
 * while creating and aborting requests, credentials and proxy settings go straight to the wrapped
 * client. Each gated call gives Through the send itself and, where it has them, a clean-up for the
 * answer and a test for a stop. Through picks the gate under a mutex and hands it these callables
 * with the request's URL; with no gate set, the send runs directly. The callables refer to the
 * arguments of their call, so they must not be used after it returns.
 */
#include "WebService/GatedHttpClient.h"

#include "appfw/net/HttpRequestHelper.h"
#include "appfw/net/IHttpDownloadControl.h"
#include "appfw/net/IHttpDownloadEventListener.h"
#include "appfw/net/IHttpStopControl.h"

namespace Trellick::SDK {

using namespace appfw::net;

namespace {

// Lets go of the answer of a send before the request is sent again.
std::function<void()> Forget(IHttpResponse** ppResponse)
{
    // The caller's pointer is cleared after Release, so the next send starts without an answer and
    // the old reference cannot be released twice.
    return [ppResponse] {
        if (ppResponse != nullptr && *ppResponse != nullptr)
        {
            (*ppResponse)->Release();
            *ppResponse = nullptr;
        }
    };
}

} // namespace

GatedHttpClient::GatedHttpClient(IHttpClient* pClient, appfw::logging::LoggerHelper& log)
    : Unknown("GatedHttpClient", nullptr), m_pClient(pClient), m_log(log)
{
    if (m_pClient)
        m_pClient->QueryInterface(IID_IHttpStoppableClient, reinterpret_cast<void**>(&m_pStoppable));
}

HRESULT GatedHttpClient::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IHttpClient)
        return GetInterface(static_cast<IHttpClient*>(this), ppOut);
    // The SendRequest with a stop control uses m_pStoppable unchecked, so the interface is offered
    // only when the constructor got that pointer.
    if (iid == IID_IHttpStoppableClient && m_pStoppable)
        return GetInterface(static_cast<IHttpStoppableClient*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

void GatedHttpClient::SetGate(std::shared_ptr<AccountGate> pGate)
{
    std::lock_guard<std::mutex> lock(m_gateMutex);
    m_pGate = std::move(pGate);
}

HRESULT GatedHttpClient::Through(IHttpRequest* pRequest, const AccountGate::Send& send)
{
    std::shared_ptr<AccountGate> pGate;
    {
        std::lock_guard<std::mutex> lock(m_gateMutex);
        // The copy keeps the gate alive for this request even if SetGate replaces it meanwhile.
        // The lock ends before the send, so a slow answer holds up neither SetGate nor other
        // requests.
        pGate = m_pGate;
    }
    // A null request has no URL to show the gate; the wrapped client decides its result.
    if (pRequest == nullptr || !pGate)
        return send.send();
    return pGate->Through(HttpRequestHelper::GetURL(pRequest), send, m_log);
}

HRESULT GatedHttpClient::CreateRequest(HttpRequestType type, IHttpRequest** ppRequest)
{
    return m_pClient->CreateRequest(type, ppRequest);
}

HRESULT GatedHttpClient::SendRequest(IHttpRequest* pRequest, IHttpResponse** ppResponse, int timeout)
{
    return Through(pRequest, {[&] { return m_pClient->SendRequest(pRequest, ppResponse, timeout); },
                              Forget(ppResponse), nullptr});
}

HRESULT GatedHttpClient::SendRequest(IHttpRequest* pRequest, IHttpResponse** ppResponse, int timeout,
                                     IHttpStopControl* pStop)
{
    std::function<bool()> stopped;
    // Compared with S_OK, because S_FALSE is a success code too and SUCCEEDED would take "no stop"
    // for a stop.
    if (pStop != nullptr)
        stopped = [pStop] { return pStop->IsStopRequested() == S_OK; };
    return Through(pRequest, {[&] { return m_pStoppable->SendRequest(pRequest, ppResponse, timeout, pStop); },
                              Forget(ppResponse), stopped});
}

HRESULT GatedHttpClient::AbortRequest(unsigned long long requestId)
{
    return m_pClient->AbortRequest(requestId);
}

// A transfer is not sent again: its listener has seen the refused answer.
HRESULT GatedHttpClient::Download(IHttpRequest* pRequest, IHttpDownloadEventListener* pListener,
                                  IHttpResponse** ppResponse, int timeout)
{
    // Borrowed: the caller keeps the listener alive through the call, and its
    // last reference must not go on the caller's transfer thread.
    IHttpDownloadControl* pControl = nullptr;
    if (pListener != nullptr &&
        SUCCEEDED(pListener->QueryInterface(IID_IHttpDownloadControl, reinterpret_cast<void**>(&pControl))))
        pControl->Release();
    // Stays empty when the listener is null or offers no download control.
    std::function<bool()> stopped;
    if (pControl != nullptr)
        stopped = [pControl] { return pControl->IsStopRequested() == S_OK; };
    return Through(pRequest, {[&] { return m_pClient->Download(pRequest, pListener, ppResponse, timeout); },
                              nullptr, stopped});
}

HRESULT GatedHttpClient::Upload(IHttpRequest* pRequest, IHttpUploadEventListener* pListener,
                                IHttpResponse** ppResponse)
{
    return Through(pRequest, {[&] { return m_pClient->Upload(pRequest, pListener, ppResponse); }, nullptr, nullptr});
}

HRESULT GatedHttpClient::GetCredential(INetworkCredential** ppCredential)
{
    return m_pClient->GetCredential(ppCredential);
}

HRESULT GatedHttpClient::GetProxySettings(INetworkProxySettings** ppSettings)
{
    return m_pClient->GetProxySettings(ppSettings);
}

} // namespace Trellick::SDK
