/*
 * Passes work from callers to the worker thread through lists under one mutex; the queued Qt
 * invocation is only the wake-up. RunOnWorker queues a pointer to a record on its own stack and
 * waits, while RunPendingCalls takes records out, runs them unlocked and reports through the
 * condition variable. Nobody waits for a ping: its answer goes into a counter shared with the
 * caller.
 */
#include "net/QtWorkerCallQueue.h"

#include <algorithm>
#include <chrono>

namespace appfw::net {

HRESULT QtWorkerCallQueue::RunOnWorker(const std::function<HRESULT()>& call, const std::function<bool()>& giveUp)
{
    PendingCall pending{&call, E_FAIL, false};
    {
        std::lock_guard<std::mutex> lock(m_callMutex);
        m_pendingCalls.push_back(&pending);
    }
    QMetaObject::invokeMethod(this, "RunPendingCalls", Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(m_callMutex);
    while (!m_callDone.wait_for(lock, std::chrono::milliseconds(10), [&pending]() { return pending.done; }))
    {
        const auto queued = std::find(m_pendingCalls.begin(), m_pendingCalls.end(), &pending);
        if (queued == m_pendingCalls.end() || !giveUp)
            continue;   // taken up: it runs to its end at once
        // giveUp is the caller's code and runs without the mutex. The worker may take the call up
        // meanwhile, hence the second search.
        lock.unlock();
        const bool withdraw = giveUp();
        lock.lock();
        const auto still = std::find(m_pendingCalls.begin(), m_pendingCalls.end(), &pending);
        if (withdraw && still != m_pendingCalls.end())
        {
            // The queue points into this stack frame, so the entry must go before the function
            // returns.
            m_pendingCalls.erase(still);
            return S_FALSE;
        }
    }
    return pending.result;
}

std::shared_ptr<std::atomic<int64_t>> QtWorkerCallQueue::Ping()
{
    auto pAnswerMs = std::make_shared<std::atomic<int64_t>>(-1);
    {
        std::lock_guard<std::mutex> lock(m_callMutex);
        m_pings.emplace_back(pAnswerMs, util::StopWatch());
    }
    QMetaObject::invokeMethod(this, "AnswerPings", Qt::QueuedConnection);
    return pAnswerMs;
}

void QtWorkerCallQueue::AnswerPings()
{
    std::vector<std::pair<std::shared_ptr<std::atomic<int64_t>>, util::StopWatch>> pings;
    {
        std::lock_guard<std::mutex> lock(m_callMutex);
        pings.swap(m_pings);
    }
    for (const auto& [pAnswerMs, posted] : pings)
        *pAnswerMs = posted.ElapsedMilliseconds();
}

void QtWorkerCallQueue::RunPendingCalls()
{
    for (;;)
    {
        PendingCall* pPending = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_callMutex);
            if (m_pendingCalls.empty())
                return;
            pPending = m_pendingCalls.front();
            m_pendingCalls.pop_front();
        }
        const HRESULT result = (*pPending->pCall)();
        {
            std::lock_guard<std::mutex> lock(m_callMutex);
            pPending->result = result;
            pPending->done = true;
        }
        // Once the lock is released the waiter may return and its record be gone, so pPending is
        // not touched from here on.
        m_callDone.notify_all();
    }
}

} // namespace appfw::net
