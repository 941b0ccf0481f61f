#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace Trellick::Model::Service {

// Wakes a service's loop that waits for work: a request added to one of its
// queues, or a stop. A Notify that comes while nobody waits is kept for the
// next wait, so no work is slept over.
class WorkSignal
{
public:
    using Clock = std::chrono::steady_clock;

    void Notify();
    // Until Notify was called (since the last wait for work returned),
    // stopped() is true or the deadline passes.
    void WaitForWork(Clock::time_point deadline, const std::function<bool()>& stopped);
    // Until stopped() is true or the deadline passes, whatever Notify says;
    // true when stopped.
    bool WaitForStop(Clock::time_point deadline, const std::function<bool()>& stopped);

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_notified = false;
};

} // namespace Trellick::Model::Service
