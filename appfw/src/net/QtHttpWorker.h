#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <thread>

class QEventLoop;

namespace appfw::net {

class QtNetworkAccessTask;
class QtWorkerCallQueue;

// One worker thread of a Qt HTTP client: its event loop, the task on which
// the network replies it carries live, and the queue of the calls handed to it. The thread is a thread of our own (not
// a QThread, whose wait() returns before the thread has run its exit
// handlers), so that the worker can be joined: nothing of it then runs when
// the process goes on to exit(). Only a worker that Qt holds inside its own
// processing is left to end by itself (LeftWorkerHandoff); one its client
// left while held counts against the process's bound (LeftWorkerLimit) until
// its thread has ended.
class QtHttpWorker
{
public:
    // Starts the thread and returns once its task takes calls. Request ids
    // come from nextRequestId, which all workers of a client share.
    explicit QtHttpWorker(std::atomic<uint64_t>& nextRequestId);
    ~QtHttpWorker();

    QtHttpWorker(const QtHttpWorker&) = delete;
    QtHttpWorker& operator=(const QtHttpWorker&) = delete;

    QtNetworkAccessTask& Task() const { return *m_pTask; }
    QtWorkerCallQueue& Calls() const { return *m_pCalls; }
    bool IsOwnThread() const { return std::this_thread::get_id() == m_thread.get_id(); }
    // Asks the event loop to end, waits for the thread until deadline and
    // joins it; a thread still held then (inside Qt) ends alone, touching
    // nothing of its client by then (its requests are all gone).
    void Finish(std::chrono::steady_clock::time_point deadline);
    // Counts the worker among the process's left workers until its thread
    // ends; false at the bound. Called before Finish.
    bool CountAsLeft();

private:
    // Runs the event loop until Finish ends it, then clears up what the task
    // leaves on the thread.
    void Run(std::atomic<uint64_t>& nextRequestId, std::promise<void>& started);

    std::thread m_thread;
    std::future<void> m_ended;   // ready once the thread has cleared up
    // Whether the thread gives a place of LeftWorkerLimit back as it ends;
    // shared with the thread, which may outlive this object.
    std::shared_ptr<std::atomic<bool>> m_pCounted = std::make_shared<std::atomic<bool>>(false);
    QtNetworkAccessTask* m_pTask = nullptr;
    QtWorkerCallQueue* m_pCalls = nullptr;
    QEventLoop* m_pLoop = nullptr;
};

} // namespace appfw::net
