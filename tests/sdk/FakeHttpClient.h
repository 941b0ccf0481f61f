#pragma once

#include <string>
#include <utility>
#include <vector>

#include "appfw/Unknown.h"
#include "appfw/net/IHttpClient.h"

// An HTTP client that sends nothing: it records each request it is asked to
// send and answers with a reply set by the test. For the replies that a real
// server cannot produce through the real client (a 3xx or 204 status reported
// as success, a failing send with a recorded status).
class FakeHttpClient : public Unknown, public appfw::net::IHttpClient
{
public:
    struct SentRequest
    {
        appfw::net::HttpRequestType type;
        std::string url;
        std::vector<std::pair<std::string, std::string>> queryParams;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        int timeout;
    };

    FakeHttpClient();

    DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // The next replies: what SendRequest returns and what the response holds.
    void Reply(int statusCode, const std::string& reason, const std::string& body = std::string(),
               HRESULT sendResult = S_OK);

    const std::vector<SentRequest>& Sent() const { return m_sent; }

    HRESULT CreateRequest(appfw::net::HttpRequestType type, appfw::net::IHttpRequest** ppRequest) override;
    HRESULT SendRequest(appfw::net::IHttpRequest* pRequest, appfw::net::IHttpResponse** ppResponse,
                        int timeout) override;
    HRESULT AbortRequest(unsigned long long) override { return E_NOTIMPL; }
    HRESULT Download(appfw::net::IHttpRequest*, appfw::net::IHttpDownloadEventListener*, appfw::net::IHttpResponse**,
                     int) override
    {
        return E_NOTIMPL;
    }
    HRESULT Upload(appfw::net::IHttpRequest*, appfw::net::IHttpUploadEventListener*,
                   appfw::net::IHttpResponse**) override
    {
        return E_NOTIMPL;
    }
    HRESULT GetCredential(appfw::net::INetworkCredential**) override { return E_NOTIMPL; }
    HRESULT GetProxySettings(appfw::net::INetworkProxySettings**) override { return E_NOTIMPL; }

private:
    std::vector<SentRequest> m_sent;
    int m_statusCode = 200;
    std::string m_reason = "OK";
    std::string m_body;
    HRESULT m_sendResult = S_OK;
};
