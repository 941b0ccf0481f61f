/*
 * Runs a task on a thread of its own, optionally named, and lets its owner cancel and join it.
 * Cancellation is cooperative: the task has to poll the token.
 */
#include "Util/WorkerThread.h"

#include <chrono>

#include "ThreadName.h"

namespace util {

WorkerThread::~WorkerThread()
{
    m_token.m_isCancellationRequested = true;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_thread.joinable())
        m_thread.join();
}

void WorkerThread::Start(std::function<void(StdCancellationToken&)> task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Reset before the thread starts, or the new task would see the last run's cancellation.
    m_token.m_isCancellationRequested = false;
    m_isFinished = false;
    // An earlier thread must have been joined by Wait first: assigning to a joinable std::thread
    // ends the program.
    m_thread = std::thread(&WorkerThread::ThreadProc, this, std::move(task));
}

void WorkerThread::ThreadProc(std::function<void(StdCancellationToken&)> task)
{
    if (!m_name.empty())
        Trellick::Model::Service::ThreadName::SetCurrent(m_name);
    task(m_token);
    // Destroys the captures before completion is announced.
    task = nullptr;
    // Without m_mutex: Wait may hold it while it joins this thread.
    m_isFinished = true;
    m_condition.notify_all();
}

bool WorkerThread::Wait(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_thread.joinable())
        return true;
    // A negative timeout skips this and joins without limit; after a false return the thread stays
    // joinable, so Wait can be called again.
    if (timeoutMs >= 0)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        if (!m_condition.wait_until(lock, deadline, [this] { return m_isFinished.load(); }))
            return false;
    }
    m_thread.join();
    return true;
}

void WorkerThread::Cancel()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_token.m_isCancellationRequested = true;
}

} // namespace util
