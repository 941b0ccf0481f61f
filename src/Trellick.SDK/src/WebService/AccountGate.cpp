#include "WebService/AccountGate.h"

#include <QUrl>

#include "appfw/net/HttpRequestHelper.h"
#include "appfw/net/NetworkErrors.h"

namespace Trellick::SDK {

using namespace appfw::net;

namespace {

// As the HTTP client offers the account: same scheme, host and port.
bool IsSameOrigin(const std::string& serviceUrl, const std::string& requestUrl)
{
    const QUrl service(QString::fromStdString(serviceUrl), QUrl::TolerantMode);
    const QUrl url(QString::fromStdString(requestUrl), QUrl::TolerantMode);
    if (!service.isValid() || !url.isValid() || service.scheme().isEmpty() || service.host().isEmpty())
        return false;
    const int defaultPort = service.scheme() == QLatin1String("https") ? 443 : 80;
    return service.scheme() == url.scheme() && service.host() == url.host() &&
           service.port(defaultPort) == url.port(defaultPort);
}

} // namespace

AccountGate::AccountGate(IHttpClient* pClient, appfw::logging::LoggerHelper& log)
    : Unknown("AccountGate", nullptr), m_pClient(pClient), m_log(log)
{
    if (m_pClient)
        m_pClient->QueryInterface(IID_IHttpStoppableClient, reinterpret_cast<void**>(&m_pStoppable));
}

HRESULT AccountGate::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IHttpClient)
        return GetInterface(static_cast<IHttpClient*>(this), ppOut);
    if (iid == IID_IHttpStoppableClient && m_pStoppable)
        return GetInterface(static_cast<IHttpStoppableClient*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

void AccountGate::SetServiceUrl(const std::string& url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serviceUrl = url;
    m_refused = false;
    m_trialUnderWay = false;
    ++m_settingsEpoch;
}

AccountGate::Pass AccountGate::Admit(IHttpRequest* pRequest, unsigned& epoch)
{
    const std::string url = HttpRequestHelper::GetURL(pRequest);
    std::lock_guard<std::mutex> lock(m_mutex);
    epoch = m_settingsEpoch;
    if (!IsSameOrigin(m_serviceUrl, url))
        return Pass::Elsewhere;
    if (!m_refused)
        return Pass::Free;
    if (m_trialUnderWay || std::chrono::steady_clock::now() - m_refusedAt <= RefusalPause)
        return Pass::Refused;
    m_trialUnderWay = true;
    return Pass::Trial;
}

void AccountGate::Note(Pass pass, unsigned epoch, HRESULT hr)
{
    enum class Change { None, Refused, Taken } change = Change::None;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An answer to a request sent under settings since replaced tells
        // nothing of the account now set (a refusal of the old password
        // that comes after the new one was applied among others).
        if (epoch != m_settingsEpoch)
            return;
        if (pass == Pass::Trial)
            m_trialUnderWay = false;
        if (hr == AFW_NETWORK_E_AUTHENTICATION_REQUIRED)
        {
            // Requests sent before the first refusal come back refused too:
            // the pause runs from the first, or from the trial.
            if (!m_refused || pass == Pass::Trial)
            {
                change = m_refused ? Change::None : Change::Refused;
                m_refused = true;
                m_refusedAt = std::chrono::steady_clock::now();
            }
        }
        else if (pass == Pass::Trial && m_refused && hr != S_FALSE && hr != AFW_NETWORK_E_REQUESTS_PENDING)
        {
            // A trial that was stopped, or not sent for other requests under
            // way, tells nothing; any other end does.
            m_refused = false;
            change = Change::Taken;
        }
    }
    // Logged without the lock: a log sink may wait for the window.
    if (change == Change::Refused)
        LOG_WARN(m_log, "Zephrant server refused the account: its requests fail unsent until new settings come or "
                        "it is offered again after %lld seconds.",
                 static_cast<long long>(RefusalPause.count()));
    else if (change == Change::Taken)
        LOG_INFO(m_log, "Zephrant server takes the account again.");
}

template <class SendCall>
HRESULT AccountGate::Through(IHttpRequest* pRequest, const SendCall& send)
{
    if (pRequest == nullptr)
        return send();
    unsigned epoch = 0;
    const Pass pass = Admit(pRequest, epoch);
    if (pass == Pass::Refused)
        return AFW_NETWORK_E_AUTHENTICATION_REQUIRED;
    const HRESULT hr = send();
    if (pass != Pass::Elsewhere)
        Note(pass, epoch, hr);
    return hr;
}

HRESULT AccountGate::CreateRequest(HttpRequestType type, IHttpRequest** ppRequest)
{
    return m_pClient->CreateRequest(type, ppRequest);
}

HRESULT AccountGate::SendRequest(IHttpRequest* pRequest, IHttpResponse** ppResponse, int timeout)
{
    return Through(pRequest, [&] { return m_pClient->SendRequest(pRequest, ppResponse, timeout); });
}

HRESULT AccountGate::SendRequest(IHttpRequest* pRequest, IHttpResponse** ppResponse, int timeout,
                                 IHttpStopControl* pStop)
{
    return Through(pRequest, [&] { return m_pStoppable->SendRequest(pRequest, ppResponse, timeout, pStop); });
}

HRESULT AccountGate::AbortRequest(unsigned long long requestId)
{
    return m_pClient->AbortRequest(requestId);
}

HRESULT AccountGate::Download(IHttpRequest* pRequest, IHttpDownloadEventListener* pListener,
                              IHttpResponse** ppResponse, int timeout)
{
    return Through(pRequest, [&] { return m_pClient->Download(pRequest, pListener, ppResponse, timeout); });
}

HRESULT AccountGate::Upload(IHttpRequest* pRequest, IHttpUploadEventListener* pListener, IHttpResponse** ppResponse)
{
    return Through(pRequest, [&] { return m_pClient->Upload(pRequest, pListener, ppResponse); });
}

HRESULT AccountGate::GetCredential(INetworkCredential** ppCredential)
{
    return m_pClient->GetCredential(ppCredential);
}

HRESULT AccountGate::GetProxySettings(INetworkProxySettings** ppSettings)
{
    return m_pClient->GetProxySettings(ppSettings);
}

} // namespace Trellick::SDK
