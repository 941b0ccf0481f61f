/*
 * Pairs a condition variable with a remembered flag, so that a service loop can sleep until work,
 * a stop or a deadline.
 */
#include "Service/Base/WorkSignal.h"

namespace Trellick::Model::Service {

void WorkSignal::Notify()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notified = true;
    }
    m_condition.notify_all();
}

void WorkSignal::WaitForWork(Clock::time_point deadline, const std::function<bool()>& stopped)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_condition.wait_until(lock, deadline, [&] { return m_notified || stopped(); });
    m_notified = false;
}

bool WorkSignal::WaitForStop(Clock::time_point deadline, const std::function<bool()>& stopped)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // m_notified is left set here, so work announced during this wait still ends the next
    // WaitForWork at once.
    return m_condition.wait_until(lock, deadline, stopped);
}

} // namespace Trellick::Model::Service
