/*
 * Runs an event loop, a call queue and a task as locals of one thread and publishes their
 * addresses in members. The constructor returns once they exist; Finish ends the loop, then joins
 * the thread or hands it on at the deadline. The thread clears up and gives back a counted place
 * before it reports its end.
 */
#include "net/QtHttpWorker.h"

#include <pthread.h>

#include <memory>

#include <QCoreApplication>
#include <QEventLoop>

#include "net/LeftWorkerHandoff.h"
#include "net/LeftWorkerLimit.h"
#include "net/OpenSslThreadState.h"
#include "net/QtNetworkAccessTask.h"
#include "net/QtWorkerCallQueue.h"

namespace appfw::net {

// The thread starts with the creating thread's scheduling priority (threads
// inherit it).
QtHttpWorker::QtHttpWorker(std::atomic<uint64_t>& nextRequestId)
{
    std::promise<void> started;
    std::future<void> ready = started.get_future();
    auto pEnded = std::make_shared<std::promise<void>>();
    m_ended = pEnded->get_future();
    m_thread = std::thread([this, &nextRequestId, &started, pEnded, pCounted = m_pCounted]() {
        Run(nextRequestId, started);
        if (pCounted->load())
            LeftWorkerLimit::Give();
        pEnded->set_value();
    });
    ready.wait();
}

QtHttpWorker::~QtHttpWorker()
{
    Finish(std::chrono::steady_clock::now());
}

void QtHttpWorker::Finish(std::chrono::steady_clock::time_point deadline)
{
    // A later call, such as the destructor's after an explicit Finish, finds the thread joined or
    // moved away and does nothing.
    if (!m_thread.joinable())
        return;
    // Queued, the quit runs inside exec even when it is posted before exec begins; a direct call
    // that early would be lost.
    QMetaObject::invokeMethod(m_pLoop, "quit", Qt::QueuedConnection);
    if (m_ended.wait_until(deadline) == std::future_status::ready)
        m_thread.join();
    else
        LeftWorkerHandoff::Leave(std::move(m_thread), std::move(m_ended));
}

bool QtHttpWorker::CountAsLeft()
{
    if (!LeftWorkerLimit::Take())
        return false;
    m_pCounted->store(true);
    return true;
}

void QtHttpWorker::Run(std::atomic<uint64_t>& nextRequestId, std::promise<void>& started)
{
    ::pthread_setname_np(::pthread_self(), "HttpClient");
    {
        QEventLoop loop;
        QtWorkerCallQueue calls;
        QtNetworkAccessTask task(nextRequestId);
        m_pLoop = &loop;
        m_pTask = &task;
        m_pCalls = &calls;
        started.set_value();
        loop.exec();
        // Replies, adapters and managers go on this thread, before it ends.
        task.Shutdown();
        // The loop no longer runs, so deletions deferred until now are delivered by hand while the
        // task still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    OpenSslThreadState::Release();
}

} // namespace appfw::net
