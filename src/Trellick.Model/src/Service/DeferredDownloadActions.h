#pragma once

#include <vector>

#include "Service/ShotDownloadRequest.h"
#include "Trellick/Model/Service/DownloadStatus.h"

namespace Trellick::Model::Service {

// The status events, and the queue additions that follow them, that a thread
// of the download manager makes while it holds the service mutex. While an
// object of this class is open on a thread they are collected here instead of
// being carried out, so that the thread can send them, in their order, once it
// has released the mutex: no listener is called with a lock of the manager held.
class DeferredDownloadActions
{
public:
    enum class Kind
    {
        Status,          // a status event
        WaitRegistration, // a request for the waiting-registration queue
        RequestShot,      // a request for the shot queue
    };

    struct Action
    {
        Kind kind = Kind::Status;
        long long shotId = 0;
        int shotNumber = 0;
        DownloadStatus status = DownloadStatus::Unknown;
        bool resume = true;
        ShotDownloadRequest request;
    };

    // deferQueueing false: only events are collected; queue additions are
    // made at once (used while nobody takes from the queues yet).
    explicit DeferredDownloadActions(bool deferQueueing) : m_pPrevious(s_pCurrent), m_deferQueueing(deferQueueing)
    {
        s_pCurrent = this;
    }
    ~DeferredDownloadActions() { s_pCurrent = m_pPrevious; }

    DeferredDownloadActions(const DeferredDownloadActions&) = delete;
    DeferredDownloadActions& operator=(const DeferredDownloadActions&) = delete;

    // The collection open on this thread, or null.
    static DeferredDownloadActions* Current() { return s_pCurrent; }

    bool DefersQueueing() const { return m_deferQueueing; }
    void Add(const Action& action) { m_actions.push_back(action); }
    std::vector<Action> Take() { return std::move(m_actions); }

private:
    static inline thread_local DeferredDownloadActions* s_pCurrent = nullptr;
    DeferredDownloadActions* m_pPrevious;
    bool m_deferQueueing;
    std::vector<Action> m_actions;
};

} // namespace Trellick::Model::Service
