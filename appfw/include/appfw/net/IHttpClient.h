/*
 * Declares the contract of an HTTP client and the class ID under which the Qt one is created. A
 * request made by CreateRequest is filled by the caller and then passed to SendRequest, Download
 * or Upload, which hand back the outcome as an IHttpResponse. Transfers also take a listener: a
 * download's listener receives the body in pieces, an upload's supplies it.
 */
#pragma once

#include "appfw/IUnknown.h"
#include "appfw/net/HttpRequestType.h"
#include "appfw/net/IHttpDownloadEventListener.h"
#include "appfw/net/IHttpRequest.h"
#include "appfw/net/IHttpResponse.h"
#include "appfw/net/IHttpUploadEventListener.h"
#include "appfw/net/INetworkCredential.h"
#include "appfw/net/INetworkProxySettings.h"
#include "appfw/net/NetworkErrors.h"

namespace appfw::net {

inline constexpr GUID IID_IHttpClient = {0xC5E1B234, 0x0A54, 0x4256, {0xB1, 0xF3, 0x5A, 0x29, 0x30, 0x5F, 0xCC, 0x1A}};
inline constexpr GUID CLSID_QtHttpClient = {0x7659A982, 0xCC09, 0x4E92, {0x9A, 0x97, 0xDA, 0xE8, 0xC6, 0x1B, 0x3C, 0xCB}};

// HTTP client: plain requests, streamed downloads and multipart uploads. Callers
// configure it through the credential and proxy objects it hands out.
struct IHttpClient : public IUnknown
{
    virtual HRESULT CreateRequest(HttpRequestType type, IHttpRequest** ppRequest) = 0;
    virtual HRESULT SendRequest(IHttpRequest* pRequest, IHttpResponse** ppResponse, int timeout) = 0;
    virtual HRESULT AbortRequest(unsigned long long requestId) = 0;
    virtual HRESULT Download(IHttpRequest* pRequest, IHttpDownloadEventListener* pListener, IHttpResponse** ppResponse,
                             int timeout) = 0;
    // Unlike SendRequest and Download, this takes no timeout; the listener can still end the
    // transfer by answering other than 0.
    virtual HRESULT Upload(IHttpRequest* pRequest, IHttpUploadEventListener* pListener, IHttpResponse** ppResponse) = 0;
    virtual HRESULT GetCredential(INetworkCredential** ppCredential) = 0;
    virtual HRESULT GetProxySettings(INetworkProxySettings** ppSettings) = 0;
};

} // namespace appfw::net
