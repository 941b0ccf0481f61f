#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "Service/Base/WorkSignal.h"
#include "appfw/ComTypes.h"
#include "appfw/logging/ILogManager.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

// A worker task of a service's pool: runs OnRun once per Start on a thread of
// its own and is stopped within a time budget. The owning manager polls
// IsFinished and then reads the concrete task's outcome.
class AsyncTaskBase
{
public:
    explicit AsyncTaskBase(const char* name);
    virtual ~AsyncTaskBase();

    AsyncTaskBase(const AsyncTaskBase&) = delete;
    AsyncTaskBase& operator=(const AsyncTaskBase&) = delete;

    void SetLogManager(appfw::logging::ILogManager* pManager);
    // S_OK; S_FALSE while the task still has a thread (started and not yet
    // joined by Stop); else the failure of OnStart.
    HRESULT Start();
    // S_FALSE without a thread; MODEL_E_TIMEOUT when OnRun did not return
    // within timeoutMs (negative: no limit); else the result of OnStop.
    HRESULT Stop(int timeoutMs);
    // Sets the stop flag of a task that has a thread, as Stop does, without
    // waiting: a manager asks all its tasks at once, so that they end side by
    // side, and then stops each. Nothing without a thread.
    void RequestStop();

    // Set once OnRun has returned, after everything it wrote; cleared by Start.
    bool IsFinished() const { return m_finished.load(); }
    // What OnRun returned; meaningful once IsFinished().
    HRESULT GetResult() const { return m_result.load(); }
    const std::string& Name() const { return m_name; }

protected:
    virtual void OnSetLogManager(appfw::logging::ILogManager* pManager);
    // Called by Start with the task mutex held, before the thread exists.
    virtual HRESULT OnStart();
    // Called by Stop with the task mutex held, after the thread was joined.
    virtual HRESULT OnStop();
    // The task's work, on its own thread; must not take the task mutex.
    virtual HRESULT OnRun() = 0;

    // Sleeps ms rounded up to whole 100 ms: true when it slept through, false
    // as soon as a stop has been requested.
    bool Sleep(int ms);
    bool IsStopRequested() const { return m_stopRequested.load(); }

    appfw::logging::LoggerHelper m_log;

private:
    void Run();

    const std::string m_name;
    std::thread m_thread;
    std::atomic<bool> m_stopRequested{false};
    WorkSignal m_stopSignal; // cuts Sleep short
    std::condition_variable m_stopCondition;
    std::mutex m_finishedMutex; // pairs with m_stopCondition; never held while joining
    std::atomic<bool> m_finished{false};
    std::atomic<HRESULT> m_result{S_OK};
    appfw::logging::ILogManager* m_pLogManager = nullptr;
    std::mutex m_mutex;
};

} // namespace Trellick::Model::Service
