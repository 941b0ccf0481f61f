#pragma once

#include <memory>
#include <mutex>

#include "WebService/AccountGate.h"
#include "appfw/Unknown.h"
#include "appfw/logging/LoggerHelper.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/IHttpStoppableClient.h"
#include "comptr.h"

namespace Trellick::SDK {

// The HTTP client as the web service's operations and transfer objects use
// it: every request goes through the gate of the account set (AccountGate).
class GatedHttpClient : public Unknown, public appfw::net::IHttpClient, public appfw::net::IHttpStoppableClient
{
public:
    // pClient: the client that sends (a reference is kept); log: the web service's.
    GatedHttpClient(appfw::net::IHttpClient* pClient, appfw::logging::LoggerHelper& log);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // The gate of the account set from now on; a request keeps the gate it was admitted by.
    void SetGate(std::shared_ptr<AccountGate> pGate);

    // IHttpClient
    HRESULT CreateRequest(appfw::net::HttpRequestType type, appfw::net::IHttpRequest** ppRequest) override;
    HRESULT SendRequest(appfw::net::IHttpRequest* pRequest, appfw::net::IHttpResponse** ppResponse,
                        int timeout) override;
    HRESULT AbortRequest(unsigned long long requestId) override;
    HRESULT Download(appfw::net::IHttpRequest* pRequest, appfw::net::IHttpDownloadEventListener* pListener,
                     appfw::net::IHttpResponse** ppResponse, int timeout) override;
    HRESULT Upload(appfw::net::IHttpRequest* pRequest, appfw::net::IHttpUploadEventListener* pListener,
                   appfw::net::IHttpResponse** ppResponse) override;
    HRESULT GetCredential(appfw::net::INetworkCredential** ppCredential) override;
    HRESULT GetProxySettings(appfw::net::INetworkProxySettings** ppSettings) override;

    // IHttpStoppableClient (offered only when the client that sends offers it)
    HRESULT SendRequest(appfw::net::IHttpRequest* pRequest, appfw::net::IHttpResponse** ppResponse, int timeout,
                        appfw::net::IHttpStopControl* pStop) override;

private:
    HRESULT Through(appfw::net::IHttpRequest* pRequest, const AccountGate::Send& send);

    ComPtr<appfw::net::IHttpClient> m_pClient;
    ComPtr<appfw::net::IHttpStoppableClient> m_pStoppable;
    appfw::logging::LoggerHelper& m_log;
    std::mutex m_gateMutex;
    std::shared_ptr<AccountGate> m_pGate;
};

} // namespace Trellick::SDK
