#include "WebService/AccountGate.h"

#include <map>

#include <QUrl>

#include "appfw/net/NetworkErrors.h"

namespace Trellick::SDK {

using appfw::net::AFW_NETWORK_E_AUTHENTICATION_REQUIRED;

namespace {

// A request goes once, again as the trial, and once more after another's
// trial lifted the gate: no more.
constexpr int kSendsAtMost = 3;
// How often a request that waits for a trial asks its caller's stop.
constexpr std::chrono::milliseconds kStopPoll{20};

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

std::shared_ptr<AccountGate> AccountGate::For(const std::string& serviceUrl, const std::string& userId,
                                              const std::string& password)
{
    static std::mutex registryMutex;
    static std::map<std::string, std::weak_ptr<AccountGate>> gates;
    // Keyed by a digest: the registry keeps no password.
    const std::string key = serviceUrl + '\n' + userId + '\n' +
                            std::to_string(std::hash<std::string>()(userId + '\n' + password));
    std::lock_guard<std::mutex> lock(registryMutex);
    for (auto it = gates.begin(); it != gates.end();)
        it = it->second.expired() ? gates.erase(it) : std::next(it);
    std::shared_ptr<AccountGate> pGate = gates[key].lock();
    if (!pGate)
    {
        pGate = std::make_shared<AccountGate>(serviceUrl);
        gates[key] = pGate;
    }
    return pGate;
}

AccountGate::AccountGate(std::string serviceUrl) : m_serviceUrl(std::move(serviceUrl)) {}

AccountGate::Pass AccountGate::Admit(const std::string& url, const Send& request)
{
    if (!IsSameOrigin(m_serviceUrl, url))
        return Pass::Elsewhere;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;)
    {
        switch (m_standing)
        {
        case Standing::Free:
            return Pass::Free;
        case Standing::Doubted:
            m_standing = Standing::Trying;
            m_trialAfterRefusal = false;
            return Pass::Trial;
        case Standing::Refused:
            if (std::chrono::steady_clock::now() - m_refusedAt <= RefusalPause)
                return Pass::Refused;
            m_standing = Standing::Trying;
            m_trialAfterRefusal = true;
            return Pass::Trial;
        case Standing::Trying:
            // No request offers the account while the trial does; the wait
            // ends with the trial's answer, within the trial's own limit.
            if (!request.stopped)
            {
                m_trialEnded.wait(lock);
                break;
            }
            if (m_trialEnded.wait_for(lock, kStopPoll, [this] { return m_standing != Standing::Trying; }))
                break;
            // The caller's stop is asked without the gate's lock.
            lock.unlock();
            const bool stopped = request.stopped();
            lock.lock();
            if (stopped)
                return Pass::Stopped;
            break;
        }
    }
}

AccountGate::Next AccountGate::Note(Pass pass, HRESULT hr, bool canResend, appfw::logging::LoggerHelper& log)
{
    enum class Told { Nothing, Doubt, Refusal, TakenAtOnce, TakenAgain } told = Told::Nothing;
    Next next = Next::Done;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (hr == AFW_NETWORK_E_AUTHENTICATION_REQUIRED && pass == Pass::Free)
        {
            if (m_standing == Standing::Free)
            {
                // A first 401 is a doubt, not a verdict: the account is asked again at once.
                told = Told::Doubt;
                m_standing = canResend ? Standing::Trying : Standing::Doubted;
                m_trialAfterRefusal = false;
                next = canResend ? Next::Retry : Next::Done;
            }
            else if (m_standing != Standing::Refused && canResend)
            {
                // Sent before another request's 401: it goes by that trial's answer.
                next = Next::Admit;
            }
        }
        else if (pass == Pass::Trial)
        {
            if (hr == AFW_NETWORK_E_AUTHENTICATION_REQUIRED)
            {
                told = m_trialAfterRefusal ? Told::Nothing : Told::Refusal;
                m_standing = Standing::Refused;
                m_refusedAt = std::chrono::steady_clock::now();
            }
            else if (hr == S_FALSE || hr == appfw::net::AFW_NETWORK_E_REQUESTS_PENDING)
            {
                // A trial that was stopped, or not sent for other requests
                // under way, tells nothing: the next request is the trial.
                if (m_trialAfterRefusal)
                    m_standing = Standing::Refused;
                else
                    m_standing = Standing::Doubted;
            }
            else
            {
                told = m_trialAfterRefusal ? Told::TakenAgain : Told::TakenAtOnce;
                m_standing = Standing::Free;
            }
            m_trialEnded.notify_all();
        }
    }
    // Logged without the lock: a log sink may wait for the window.
    switch (told)
    {
    case Told::Doubt:
        LOG_INFO(log, "Zephrant server refused a request of the account: the account is offered once more at once.");
        break;
    case Told::Refusal:
        LOG_WARN(log,
                 "Zephrant server refused the account: its requests fail unsent until new settings come or it is "
                 "offered again after %lld seconds.",
                 static_cast<long long>(RefusalPause.count()));
        break;
    case Told::TakenAtOnce:
        LOG_INFO(log, "Zephrant server takes the account: its refusal did not hold.");
        break;
    case Told::TakenAgain:
        LOG_INFO(log, "Zephrant server takes the account again.");
        break;
    case Told::Nothing:
        break;
    }
    return next;
}

HRESULT AccountGate::Through(const std::string& url, const Send& request, appfw::logging::LoggerHelper& log)
{
    Pass pass = Admit(url, request);
    for (int sends = 1;; ++sends)
    {
        if (pass == Pass::Refused)
            return AFW_NETWORK_E_AUTHENTICATION_REQUIRED;
        if (pass == Pass::Stopped)
            return S_FALSE;
        const HRESULT hr = request.send();
        if (pass == Pass::Elsewhere)
            return hr;
        const bool canResend = request.forget != nullptr && sends < kSendsAtMost;
        const Next next = Note(pass, hr, canResend, log);
        if (next == Next::Done)
            return hr;
        request.forget();
        pass = next == Next::Retry ? Pass::Trial : Admit(url, request);
    }
}

} // namespace Trellick::SDK
