#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A latch that a test opens to let a worker thread go on.
class TestGate
{
public:
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_condition.notify_all();
    }

    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this] { return m_open; });
    }

    // Waits until the gate opens or stop() holds, looking at stop every 10 ms.
    template <class Stop>
    void WaitUnless(Stop stop)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_open && !stop())
            m_condition.wait_for(lock, std::chrono::milliseconds(10));
    }

    // True when the gate opened within the (generous) time.
    bool WaitFor(std::chrono::milliseconds time)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_condition.wait_for(lock, time, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_open = false;
};
