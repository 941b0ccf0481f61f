#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <QObject>

#include "appfw/ComTypes.h"
#include "net/StopWatch.h"

namespace appfw::net {

// The calls that callers hand to a worker thread of a Qt HTTP client, and the
// pings that tell whether the thread is free. It lives on the worker thread,
// which runs the calls; every other method is a caller's.
class QtWorkerCallQueue : public QObject
{
    Q_OBJECT

public:
    // Caller's thread (never the worker's): runs call on the worker thread and
    // returns its result once it has run. The call travels through a queue of
    // our own, so that the order it gives is seen also by ThreadSanitizer.
    // While the worker has not taken the call up (it may be held inside Qt, by
    // the head of a hostile answer) giveUp is asked every 10 ms; when it
    // answers true the call is withdrawn unrun and S_FALSE returned.
    HRESULT RunOnWorker(const std::function<HRESULT()>& call, const std::function<bool()>& giveUp);
    // Caller's thread: the milliseconds the worker took to run the events
    // posted before this call (-1 until it has): a worker held inside Qt or a
    // callback answers late.
    std::shared_ptr<std::atomic<int64_t>> Ping();

private:
    struct PendingCall
    {
        const std::function<HRESULT()>* pCall;
        HRESULT result;
        bool done;
    };

    // Worker thread: runs the calls handed over by RunOnWorker.
    Q_INVOKABLE void RunPendingCalls();
    // Worker thread: answers the pings out.
    Q_INVOKABLE void AnswerPings();

    std::mutex m_callMutex;   // guards the pending calls and their results
    std::condition_variable m_callDone;
    std::deque<PendingCall*> m_pendingCalls;
    // The pings out, with when each was posted; guarded by m_callMutex. They
    // are kept here rather than in a posted functor: Qt's own count of such a
    // functor's owners would be what orders its last use against its deletion.
    std::vector<std::pair<std::shared_ptr<std::atomic<int64_t>>, util::StopWatch>> m_pings;
};

} // namespace appfw::net
