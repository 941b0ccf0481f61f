#pragma once

#include <atomic>
#include <functional>

#include "appfw/net/IHttpStopControl.h"
#include "appfw/net/NetworkException.h"

namespace Trellick::SDK {

// What ends the requests of one operation of the web service before their
// answers: a cancel of the web service's requests under way (CancelRequests)
// that came after the operation began, or the caller's own stop where it gave
// one. The web service's count of cancels outlives every operation.
class RequestStop
{
public:
    using Stopped = std::function<bool()>;

    // An operation that begins now; callerStopped may be empty.
    explicit RequestStop(const std::atomic<unsigned long long>& cancels, Stopped callerStopped = nullptr)
        : m_cancels(cancels), m_begun(cancels.load()), m_callerStopped(std::move(callerStopped))
    {
    }

    // Whether the operation's requests are to end now.
    bool IsRequested() const { return Cancelled() || CallerStopped(); }
    // Whether the caller's own stop has come.
    bool CallerStopped() const { return m_callerStopped && m_callerStopped(); }
    // Whether the web service's requests were cancelled since the operation began.
    bool Cancelled() const { return m_cancels.load() != m_begun; }

    // The failure of an operation whose request its stop ended.
    static appfw::net::NetworkException Failure();
    // The stop that a caller gives as a stop control; empty for none.
    static Stopped Of(appfw::net::IHttpStopControl* pStop);

private:
    const std::atomic<unsigned long long>& m_cancels;
    unsigned long long m_begun;
    Stopped m_callerStopped;
};

} // namespace Trellick::SDK
