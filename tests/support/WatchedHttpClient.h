#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../sdk/RealHttpClient.h"
#include "appfw/Unknown.h"
#include "appfw/net/HttpRequestHelper.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/IHttpStopControl.h"
#include "appfw/net/IHttpStoppableClient.h"

// The framework's real HTTP client, telling the test which plain requests
// have begun and which the client has taken over: a test can act while a
// request it knows of is under way. Its callers stop their requests as they
// stop those of the real client.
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
        return Count(m_begun, path);
    }

    HRESULT CreateRequest(appfw::net::HttpRequestType type, appfw::net::IHttpRequest** ppRequest) override
    {
        return m_pClient->CreateRequest(type, ppRequest);
    }
    // How many requests to an address ending in path the client has taken
    // over: their account and proxy are fixed by then.
    int HandedOver(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return Count(m_handedOver, path);
    }

    // A request without a stop of its caller's never stops.
    HRESULT SendRequest(appfw::net::IHttpRequest* pRequest, appfw::net::IHttpResponse** ppResponse,
                        int timeout) override
    {
        const HRESULT hr = SendRequest(pRequest, ppResponse, timeout, nullptr);
        return hr == S_FALSE ? S_OK : hr;
    }
    HRESULT SendRequest(appfw::net::IHttpRequest* pRequest, appfw::net::IHttpResponse** ppResponse, int timeout,
                        appfw::net::IHttpStopControl* pStop) override
    {
        const std::string url = Note(pRequest);
        HandOverNote note(*this, url, pStop);
        const HRESULT hr = m_pStoppable->SendRequest(pRequest, ppResponse, timeout, &note);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended.emplace_back(url, hr);
        return hr;
    }
    // The results of the requests to an address ending in path that have ended, in their order.
    std::vector<HRESULT> Results(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<HRESULT> results;
        for (const auto& [url, hr] : m_ended)
        {
            if (EndsWith(url, path))
                results.push_back(hr);
        }
        return results;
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
    // The client looks at a request's stop only once it has taken the
    // request over (the first look comes while it waits for a worker or for
    // the answer); the caller's stop, if any, answers.
    class HandOverNote : public appfw::net::IHttpStopControl
    {
    public:
        HandOverNote(WatchedHttpClient& client, std::string url, appfw::net::IHttpStopControl* pStop)
            : m_client(client), m_url(std::move(url)), m_pStop(pStop)
        {
        }
        HRESULT QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        HRESULT IsStopRequested() override
        {
            if (!m_noted)
            {
                m_noted = true;
                std::lock_guard<std::mutex> lock(m_client.m_mutex);
                m_client.m_handedOver.push_back(m_url);
            }
            return m_pStop != nullptr ? m_pStop->IsStopRequested() : S_FALSE;
        }

    private:
        WatchedHttpClient& m_client;
        std::string m_url;
        appfw::net::IHttpStopControl* m_pStop;
        bool m_noted = false;
    };

    static bool EndsWith(const std::string& url, const std::string& path)
    {
        return url.size() >= path.size() && url.compare(url.size() - path.size(), path.size(), path) == 0;
    }
    static int Count(const std::vector<std::string>& urls, const std::string& path)
    {
        int count = 0;
        for (const std::string& url : urls)
            count += EndsWith(url, path);
        return count;
    }

    std::string Note(appfw::net::IHttpRequest* pRequest)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_begun.push_back(appfw::net::HttpRequestHelper::GetURL(pRequest));
        return m_begun.back();
    }

    ComPtr<appfw::net::IHttpClient> m_pClient;
    ComPtr<appfw::net::IHttpStoppableClient> m_pStoppable;
    std::mutex m_mutex;
    std::vector<std::string> m_begun;
    std::vector<std::string> m_handedOver;
    std::vector<std::pair<std::string, HRESULT>> m_ended;
};
