#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "appfw/ComTypes.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::SDK {

// The account's standing with the service, one per account (service URL,
// user and password) in the program: every web service set to the account
// goes through the same gate. A service that answers 401 now and then (its
// session store restarting, a proxy that drops the header once) has not
// refused the account; one that locks accounts after failed logins must not
// be offered a refused password at the pace of the downloads. So the first
// 401 to a request of the service's own origin (judged by the host that
// answered: a 401 after a redirect to another host is no answer of the
// service's, the account was not offered there) starts a trial at once: one
// request offers the account again while the others wait. A trial answered
// otherwise lifts the gate; a trial refused is the refusal: from then on every
// request to the service fails at once with the refusal, nothing sent, until,
// as a failed login is tried again, more than RefusalPause has passed; then
// one request is the trial again. Requests to other hosts pass.
class AccountGate
{
public:
    static constexpr std::chrono::seconds RefusalPause{5};

    // How a request to the service is sent: again once refused, when it can be.
    struct Send
    {
        std::function<HRESULT()> send;
        // Forgets the answer of a send before it is sent again; null when the
        // request cannot be sent again (a download or upload under way at its
        // listener): its 401 then makes the gate's next request the trial.
        std::function<void()> forget;
        // The caller's stop, asked while the request waits for a trial; may be null.
        std::function<bool()> stopped;
    };

    // The gate of the account, made on first use and shared while any user keeps it.
    static std::shared_ptr<AccountGate> For(const std::string& serviceUrl, const std::string& userId,
                                            const std::string& password);

    explicit AccountGate(std::string serviceUrl);
    AccountGate(const AccountGate&) = delete;
    AccountGate& operator=(const AccountGate&) = delete;

    // Sends a request to url through the gate; log receives the account's changes.
    HRESULT Through(const std::string& url, const Send& request, appfw::logging::LoggerHelper& log);

private:
    enum class Standing
    {
        Free,     // requests go
        Doubted,  // a 401 came to a request that cannot be sent again: the next one is the trial
        Trying,   // the trial is under way: the others wait for its answer
        Refused,  // the trial was refused: requests fail at once within the pause
    };
    enum class Pass
    {
        Elsewhere, // not to the service: no account offered
        Free,
        Trial,
        Refused,
        Stopped,   // the caller stopped while it waited for a trial
    };
    enum class Next
    {
        Done,   // the answer is the caller's
        Retry,  // sent again at once as the trial
        Admit,  // admitted again once the trial under way has ended
    };

    Pass Admit(const std::string& url, const Send& request);
    Next Note(Pass pass, HRESULT hr, bool canResend, appfw::logging::LoggerHelper& log);

    const std::string m_serviceUrl;
    std::mutex m_mutex;
    std::condition_variable m_trialEnded;
    Standing m_standing = Standing::Free;
    // Whether the trial under way follows a refusal (a pause), not a first 401.
    bool m_trialAfterRefusal = false;
    std::chrono::steady_clock::time_point m_refusedAt;
};

} // namespace Trellick::SDK
