#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "appfw/AppFramework.h"
#include "appfw/db/IDatabase.h"
#include "comptr.h"

namespace sqltest {

// A thread of its own that runs one function at a time for the test.
class WorkerThread
{
public:
    WorkerThread() : m_thread([this] { Loop(); }) {}
    ~WorkerThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // Runs work on the thread and waits until it has finished.
    void Run(std::function<void()> work)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_work = std::move(work);
        m_wake.notify_all();
        m_wake.wait(lock, [this] { return !m_work; });
    }

private:
    void Loop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;)
        {
            m_wake.wait(lock, [this] { return m_stop || m_work; });
            if (m_work)
            {
                m_work();
                m_work = nullptr;
                m_wake.notify_all();
            }
            else if (m_stop)
            {
                return;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_work;
    bool m_stop = false;
    std::thread m_thread;
};

inline ComPtr<appfw::db::IDatabase> CreateDatabase(const GUID& clsid)
{
    ComPtr<appfw::db::IDatabase> db;
    EXPECT_EQ(AppFramework_CreateInstance(clsid, appfw::db::IID_IDatabase, reinterpret_cast<void**>(&db)), S_OK);
    return db;
}

// The single number that a query such as SELECT COUNT(*) gives; -1 when it fails.
inline long long QueryNumber(appfw::db::IDatabase* pDb, const std::string& sql)
{
    ComPtr<appfw::db::IQueryResult> result;
    long long value = -1;
    if (pDb->ExecuteQuery(sql.c_str(), &result) != S_OK || result->First() != S_OK ||
        result->GetValue(0, &value) != S_OK)
        return -1;
    return value;
}

} // namespace sqltest
