#pragma once

#include <chrono>
#include <mutex>
#include <string>

#include "appfw/Unknown.h"
#include "appfw/logging/LoggerHelper.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/IHttpStoppableClient.h"
#include "comptr.h"

namespace Trellick::SDK {

// The HTTP client as the web service's operations and transfer objects use it.
// Once the service refuses the account (401 to a request of its own origin,
// the only one the account is offered to), a service that locks accounts
// after failed logins must not be asked again at the pace of the downloads:
// every request to the service then fails at once with the refusal, nothing
// sent, until new settings come or, as a failed login is tried again, more
// than RefusalPause has passed; then one request goes, and its answer ends
// the refusal or starts the pause again. Requests to other hosts pass.
class AccountGate : public Unknown, public appfw::net::IHttpClient, public appfw::net::IHttpStoppableClient
{
public:
    static constexpr std::chrono::seconds RefusalPause{5};

    // pClient: the client that sends (a reference is kept); log: the web service's.
    AccountGate(appfw::net::IHttpClient* pClient, appfw::logging::LoggerHelper& log);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // New settings: their service's origin from now on, and no refusal.
    void SetServiceUrl(const std::string& url);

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
    enum class Pass
    {
        Elsewhere, // not to the service: no account offered
        Free,      // the account not refused
        Trial,     // the one request after the pause
        Refused,   // fails at once
    };

    // epoch: the settings the request goes under.
    Pass Admit(appfw::net::IHttpRequest* pRequest, unsigned& epoch);
    void Note(Pass pass, unsigned epoch, HRESULT hr);
    template <class SendCall>
    HRESULT Through(appfw::net::IHttpRequest* pRequest, const SendCall& send);

    ComPtr<appfw::net::IHttpClient> m_pClient;
    ComPtr<appfw::net::IHttpStoppableClient> m_pStoppable;
    appfw::logging::LoggerHelper& m_log;
    std::mutex m_mutex;
    std::string m_serviceUrl;
    bool m_refused = false;
    bool m_trialUnderWay = false;
    // Counts the settings given: answers are judged under those they were sent with.
    unsigned m_settingsEpoch = 0;
    std::chrono::steady_clock::time_point m_refusedAt;
};

} // namespace Trellick::SDK
