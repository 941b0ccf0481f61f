#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "Util/StdCancellationToken.h"

namespace util {

// Runs one task on a thread of its own; the owner cancels it cooperatively,
// waits for it with a time budget and joins it. A task must never take its own
// worker's mutex (Wait joins while holding it).
class WorkerThread
{
public:
    // name: the thread's name for the system's tools; empty leaves it unnamed.
    explicit WorkerThread(std::string name = std::string()) : m_name(std::move(name)) {}
    // Cancels and joins without a limit.
    virtual ~WorkerThread();

    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Only while no thread is held: Cancel and Wait first. The task must not be empty.
    void Start(std::function<void(StdCancellationToken&)> task);
    // true when no thread is held any more (joined now or before); false when the
    // task has not returned within timeoutMs (negative: no limit).
    bool Wait(int timeoutMs);
    // Raises the token; does not wait.
    void Cancel();

private:
    void ThreadProc(std::function<void(StdCancellationToken&)> task);

    const std::string m_name;
    std::thread m_thread;
    std::condition_variable m_condition;
    std::atomic<bool> m_isFinished{false};
    std::mutex m_mutex;
    StdCancellationToken m_token;
};

} // namespace util
