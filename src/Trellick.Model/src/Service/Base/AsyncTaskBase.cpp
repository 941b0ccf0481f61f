/*
 * Runs a derived task's OnRun on its own thread and carries stop requests to it. Start, Stop and
 * RequestStop take turns under the task mutex, while the worker reports back through atomics and a
 * separate mutex and condition, so Stop can wait for it while holding the task mutex. A stop is
 * cooperative: it sets a flag and wakes Sleep, and OnRun has to return by itself.
 */
#include "Service/Base/AsyncTaskBase.h"

#include <chrono>
#include <system_error>

#include "ThreadName.h"
#include "Trellick/Model/ModelResult.h"

namespace Trellick::Model::Service {

namespace {

constexpr int kSleepSliceMs = 100;

} // namespace

AsyncTaskBase::AsyncTaskBase(const char* name) : m_name(name != nullptr ? name : "") {}

// The derived part is already gone here, so this Stop reaches the base OnStop and not an override.
AsyncTaskBase::~AsyncTaskBase()
{
    // Concrete tasks stop themselves first; this only keeps a finished but
    // unjoined thread from ending the process.
    Stop(-1);
    if (m_pLogManager != nullptr)
        m_pLogManager->Release();
}

void AsyncTaskBase::SetLogManager(appfw::logging::ILogManager* pManager)
{
    // The new reference is taken before the old one is released, so setting the same manager again
    // cannot drop its last reference in between.
    if (pManager != nullptr)
        pManager->AddRef();
    if (m_pLogManager != nullptr)
    {
        m_pLogManager->Release();
        m_log.SetLogger(nullptr);
    }
    m_pLogManager = pManager;
    if (pManager != nullptr)
        m_log.SetLogManager(pManager, m_name.c_str());
    OnSetLogManager(m_pLogManager);
}

HRESULT AsyncTaskBase::Start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_thread.joinable())
        return S_FALSE;

    LOG_INFO(m_log, "Start task. : %s", m_name.c_str());
    HRESULT hr = OnStart();
    if (SUCCEEDED(hr))
    {
        // Cleared before the thread exists, or the new run could see the stop request or finished
        // flag of the previous one.
        m_stopRequested = false;
        m_finished = false;
        m_result = S_OK;
        try
        {
            m_thread = std::thread(&AsyncTaskBase::Run, this);
            return S_OK;
        }
        catch (const std::system_error&)
        {
            hr = E_OUTOFMEMORY;
            // OnStart has succeeded but no thread will run, so OnStop is called here to balance
            // it.
            OnStop();
        }
    }
    LOG_ERROR(m_log, "Failed to start task.(0x%08X) : %s", static_cast<unsigned>(hr), m_name.c_str());
    return hr;
}

void AsyncTaskBase::Run()
{
    ThreadName::SetCurrent(m_name);
    m_result = OnRun();
    {
        // Changing the flag under the mutex keeps the notification from falling between Stop's
        // check of the flag and its wait.
        std::lock_guard<std::mutex> lock(m_finishedMutex);
        m_finished = true;
    }
    m_stopCondition.notify_all();
}

HRESULT AsyncTaskBase::Stop(int timeoutMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_thread.joinable())
        return S_FALSE;

    LOG_INFO(m_log, "Stop task. : %s", m_name.c_str());
    m_stopRequested = true;
    m_stopSignal.Notify();
    if (timeoutMs >= 0)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::unique_lock<std::mutex> finishedLock(m_finishedMutex);
        if (!m_stopCondition.wait_until(finishedLock, deadline, [this] { return m_finished.load(); }))
        {
            LOG_WARN(m_log, "Task stop timeout. : %s", m_name.c_str());
            // The thread stays joinable and the stop flag set, so Stop can be called again to go
            // on waiting; until it is joined, Start answers S_FALSE.
            return MODEL_E_TIMEOUT;
        }
    }
    m_thread.join();

    const HRESULT hr = OnStop();
    if (FAILED(hr))
        LOG_ERROR(m_log, "Failed to stop task.(0x%08X) : %s", static_cast<unsigned>(hr), m_name.c_str());
    return hr;
}

void AsyncTaskBase::RequestStop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_thread.joinable())
        return;
    m_stopRequested = true;
    m_stopSignal.Notify();
}

bool AsyncTaskBase::Sleep(int ms)
{
    if (ms < 1)
        return true;
    if (m_stopRequested)
        return false;
    // One wait, not one wake-up per slice; a stop ends it at once.
    const long long slices = (static_cast<long long>(ms) + kSleepSliceMs - 1) / kSleepSliceMs;
    // The wait is rounded up to whole slices: 250 ms gives (250 + 99) / 100 = 3 slices, so 300 ms.
    const auto deadline = WorkSignal::Clock::now() + std::chrono::milliseconds(slices * kSleepSliceMs);
    return !m_stopSignal.WaitForStop(deadline, [this] { return m_stopRequested.load(); });
}

void AsyncTaskBase::OnSetLogManager(appfw::logging::ILogManager*) {}

HRESULT AsyncTaskBase::OnStart() { return S_OK; }

HRESULT AsyncTaskBase::OnStop() { return S_OK; }

} // namespace Trellick::Model::Service
