#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

// Wakes the GUI thread with an event of no meaning, again and again, once a
// step has taken longer than its bound, and tells whether it had to: a wait
// of the GUI thread for an event that nothing sends then fails its test
// instead of holding it for ever. The target must outlive the object.
class LateWake
{
public:
    LateWake(QObject& target, std::chrono::milliseconds bound)
        : m_thread([this, &target, bound]() {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_condition.wait_for(lock, bound, [this]() { return m_done; }))
                return;
            m_woke = true;
            do
                QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
            while (!m_condition.wait_for(lock, std::chrono::milliseconds(100), [this]() { return m_done; }));
        })
    {
    }
    ~LateWake()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_condition.notify_all();
        m_thread.join();
    }
    // Whether the step was still running when its bound had passed.
    bool Woke() const { return m_woke; }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_done = false;
    std::atomic<bool> m_woke{false};
    std::thread m_thread;
};
