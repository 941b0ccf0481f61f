#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program when a step that must not freeze has not finished in
// the (generous) time: a frozen GUI thread cannot fail the test by itself.
class Watchdog
{
public:
    Watchdog(std::string what, std::chrono::seconds limit = std::chrono::seconds(120))
        : m_what(std::move(what))
        , m_thread([this, limit]() {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_condition.wait_for(lock, limit, [this]() { return m_done; }))
            {
                std::fprintf(stderr, "Frozen: %s\n", m_what.c_str());
                std::fflush(stderr);
                std::abort();
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_condition.notify_all();
        m_thread.join();
    }

private:
    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_done = false;
    std::thread m_thread;
};
