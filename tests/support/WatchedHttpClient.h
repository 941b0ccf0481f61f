#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "../sdk/RealHttpClient.h"
#include "appfw/Unknown.h"
#include "appfw/net/HttpRequestHelper.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/IHttpStoppableClient.h"

// The framework's real HTTP client, telling the test which plain requests
// have begun: a test can act while a request it knows of is under way. Its
// callers stop their requests as they stop those of the real client.
class WatchedHttpClient : public Unknown, public appfw::net::IHttpClient, public appfw::net::IHttpStoppableClient
{
public:
    WatchedHttpClient() : Unknown("WatchedHttpClient", nullptr), m_pClient(CreateRealHttpClient())
    {
        m_pClient->QueryInterface(appfw::net::IID_IHttpStoppableClient, reinterpret_cast<void**>(&m_pStoppable));
    }

    DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override
    {
        if (iid == appfw::net::IID_IHttpClient)
            return GetInterface(static_cast<appfw::net::IHttpClient*>(this), ppOut);
        if (iid == appfw::net::IID_IHttpStoppableClient)
            return GetInterface(static_cast<appfw::net::IHttpStoppableClient*>(this), ppOut);
        return Unknown::NonDelegatingQueryInterface(iid, ppOut);
    }

    // How many requests to an address ending in path have begun.
    int Begun(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int count = 0;
        for (const std::string& url : m_begun)
            count += url.size() >= path.size() && url.compare(url.size() - path.size(), path.size(), path) == 0;
        return count;
    }

    HRESULT CreateRequest(appfw::net::HttpRequestType type, appfw::net::IHttpRequest** ppRequest) override
    {
        return m_pClient->CreateRequest(type, ppRequest);
    }
    HRESULT SendRequest(appfw::net::IHttpRequest* pRequest, appfw::net::IHttpResponse** ppResponse,
                        int timeout) override
    {
        Note(pRequest);
        return m_pClient->SendRequest(pRequest, ppResponse, timeout);
    }
    HRESULT SendRequest(appfw::net::IHttpRequest* pRequest, appfw::net::IHttpResponse** ppResponse, int timeout,
                        appfw::net::IHttpStopControl* pStop) override
    {
        Note(pRequest);
        return m_pStoppable->SendRequest(pRequest, ppResponse, timeout, pStop);
    }
    HRESULT AbortRequest(unsigned long long requestId) override { return m_pClient->AbortRequest(requestId); }
    HRESULT Download(appfw::net::IHttpRequest* pRequest, appfw::net::IHttpDownloadEventListener* pListener,
                     appfw::net::IHttpResponse** ppResponse, int timeout) override
    {
        return m_pClient->Download(pRequest, pListener, ppResponse, timeout);
    }
    HRESULT Upload(appfw::net::IHttpRequest* pRequest, appfw::net::IHttpUploadEventListener* pListener,
                   appfw::net::IHttpResponse** ppResponse) override
    {
        return m_pClient->Upload(pRequest, pListener, ppResponse);
    }
    HRESULT GetCredential(appfw::net::INetworkCredential** ppCredential) override
    {
        return m_pClient->GetCredential(ppCredential);
    }
    HRESULT GetProxySettings(appfw::net::INetworkProxySettings** ppSettings) override
    {
        return m_pClient->GetProxySettings(ppSettings);
    }

private:
    void Note(appfw::net::IHttpRequest* pRequest)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_begun.push_back(appfw::net::HttpRequestHelper::GetURL(pRequest));
    }

    ComPtr<appfw::net::IHttpClient> m_pClient;
    ComPtr<appfw::net::IHttpStoppableClient> m_pStoppable;
    std::mutex m_mutex;
    std::vector<std::string> m_begun;
};
