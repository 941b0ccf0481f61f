/*
 * Splits an HTTP client into a public face with common checks and protected hooks for the
 * transport. A public call validates its arguments, then runs the matching hook on the calling
 * thread and returns after it. Both SendRequest overloads lead to the one OnSendRequest, so a
 * transport handles stoppable and plain requests in the same place.
 */
#pragma once

#include "appfw/Unknown.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/IHttpStoppableClient.h"

namespace appfw::net {

// Declarations are enough here because the inline accessors only bind references; code that uses
// the objects must include their headers.
class NetworkCredential;
class NetworkProxySettings;

// The transport-independent half of every HTTP client: argument checks, the
// response objects, the credential and the proxy settings. A transport implements
// the four hooks.
class HttpClient : public Unknown, public IHttpClient, public IHttpStoppableClient
{
public:
    explicit HttpClient(const char* name);
    ~HttpClient() override;

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;
    HRESULT FinalConstruct() override;

    HRESULT CreateRequest(HttpRequestType type, IHttpRequest** ppRequest) override;
    HRESULT SendRequest(IHttpRequest* pRequest, IHttpResponse** ppResponse, int timeout) override;
    HRESULT AbortRequest(unsigned long long requestId) override;
    HRESULT Download(IHttpRequest* pRequest, IHttpDownloadEventListener* pListener, IHttpResponse** ppResponse,
                     int timeout) override;
    HRESULT Upload(IHttpRequest* pRequest, IHttpUploadEventListener* pListener, IHttpResponse** ppResponse) override;
    HRESULT GetCredential(INetworkCredential** ppCredential) override;
    HRESULT GetProxySettings(INetworkProxySettings** ppSettings) override;

    // IHttpStoppableClient
    HRESULT SendRequest(IHttpRequest* pRequest, IHttpResponse** ppResponse, int timeout,
                        IHttpStopControl* pStop) override;

    // The objects that callers configure; the transport copies them.
    const NetworkCredential& Credential() const { return *m_pCredential; }
    // The reference is valid only while the client lives, and the object behind it can still be
    // changed by callers.
    const NetworkProxySettings& ProxySettings() const { return *m_pProxySettings; }

protected:
    // Request and response are not null here, but pStop is for a plain request. What is put into
    // pResponse reaches the caller even with a failing result.
    virtual HRESULT OnSendRequest(IHttpRequest* pRequest, IHttpResponse* pResponse, int timeout,
                                  IHttpStopControl* pStop) = 0;
    // Gets the id unchecked, so the transport must cope with one it does not know.
    virtual HRESULT OnAbortRequest(unsigned long long requestId) = 0;
    // The request's type has been checked as GET or POST, and the listener is not null.
    virtual HRESULT OnDownload(IHttpRequest* pRequest, IHttpResponse* pResponse, IHttpDownloadEventListener* pListener,
                               int timeout) = 0;
    virtual HRESULT OnUpload(IHttpRequest* pRequest, IHttpResponse* pResponse, IHttpUploadEventListener* pListener) = 0;

private:
    // Set in the constructor and not replaced later, so the pointers themselves can be read
    // without a lock.
    NetworkCredential* m_pCredential;
    NetworkProxySettings* m_pProxySettings;
};

} // namespace appfw::net
