/*
 * Runs a service's OnRun on one worker thread and orders its start, pause and stop around it.
 * Start marks the service running, calls OnStart and then makes the thread. Run carries OnRun,
 * then refuses further operations and waits for the admitted ones to leave. Stop raises the stop
 * flag, wakes the loop, joins the thread and calls OnStop. Start and Stop take m_controlMutex
 * before m_mutex, which guards the status and the operation count.
 */
#include "Service/Base/ServiceBase.h"

#include <chrono>
#include <system_error>

#include "ThreadName.h"
#include "Trellick/Model/ModelResult.h"

namespace Trellick::Model::Service {

ServiceBase::ServiceBase(const char* name) : Unknown(name, nullptr), m_name(name != nullptr ? name : "")
{
}

ServiceBase::~ServiceBase()
{
    Stop(-1);
    if (m_pLogManager != nullptr)
        m_pLogManager->Release();
}

HRESULT ServiceBase::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    if (iid == IID_IService)
        return GetInterface(static_cast<IService*>(this), ppOut);
    if (iid == appfw::logging::IID_ISetLogManager)
        return GetInterface(static_cast<appfw::logging::ISetLogManager*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

int ServiceBase::GetStatus()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_status);
}

HRESULT ServiceBase::Start()
{
    std::lock_guard<std::mutex> control(m_controlMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A run that ended by itself still counts as running until Stop has joined it: assigning a
        // new std::thread over an unjoined one would terminate the process.
        if (m_status != ServiceStatus::Stopped)
            return S_FALSE;
        // Running from here on: OnStart runs without the service mutex, and the
        // setters that need a stopped service must not change what it uses.
        m_status = ServiceStatus::Running;
        m_stopRequested = false;
        m_finished = false;
    }

    LOG_INFO(m_log, "Start service. -> %s", m_name.c_str());
    HRESULT hr = OnStart();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to start service.(0x%08X)", static_cast<unsigned>(hr));
        m_status = ServiceStatus::Stopped;
        return hr;
    }

    try
    {
        m_thread = std::thread(&ServiceBase::Run, this);
    }
    catch (const std::system_error&)
    {
        // No thread could be made: undo the start so that the service stays usable.
        hr = E_OUTOFMEMORY;
        LOG_ERROR(m_log, "Failed to start service.(0x%08X)", static_cast<unsigned>(hr));
        m_status = ServiceStatus::Stopped;
        OnStop();
        return hr;
    }
    // Set under the lock taken before the thread was made. A run that ends at once waits for that
    // lock in Run, so its false comes after this true and is not overwritten.
    m_takesOperations = true;
    return S_OK;
}

void ServiceBase::Run()
{
    ThreadName::SetCurrent(m_name);
    OnRun();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // New operations are refused first, so the count can only fall. The wait gives up the
        // mutex, which lets LeaveOperation take it: with two admitted, m_finished follows the
        // second leave.
        m_takesOperations = false;
        m_stopCondition.wait(lock, [this] { return m_operations == 0; });
        m_finished = true;
    }
    m_stopCondition.notify_all();
}

bool ServiceBase::WaitForStop(std::chrono::milliseconds timeout)
{
    return m_workSignal.WaitForStop(WorkSignal::Clock::now() + timeout, [this] { return IsStopRequested(); });
}

void ServiceBase::WaitForWork(std::chrono::milliseconds timeout)
{
    m_workSignal.WaitForWork(WorkSignal::Clock::now() + timeout, [this] { return IsStopRequested(); });
}

bool ServiceBase::EnterOperationLocked()
{
    if (!m_takesOperations)
        return false;
    ++m_operations;
    return true;
}

void ServiceBase::LeaveOperation()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_operations;
    }
    m_stopCondition.notify_all();
}

HRESULT ServiceBase::Stop(int timeoutMs)
{
    std::lock_guard<std::mutex> control(m_controlMutex);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_status == ServiceStatus::Stopped)
        return S_FALSE;

    LOG_INFO(m_log, "Stop service.");
    // The flag goes up before the Notify: a loop woken by it then finds the stop and does not go
    // back to sleep.
    m_stopRequested = true;
    m_workSignal.Notify();
    // With 500 the wait lasts up to half a second, with 0 the state is looked at once, and a
    // negative value goes straight to the join, however long that takes.
    if (timeoutMs >= 0)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        m_stopCondition.wait_until(lock, deadline, [this] { return m_finished; });
        if (!m_finished)
        {
            // A look without a budget (the close's, between view updates) is no time-out.
            if (timeoutMs > 0)
                LOG_WARN(m_log, "Service stop timeout.");
            // The status and the stop request stay as they are, so a later Stop can finish the
            // job, while Start answers S_FALSE until then.
            return MODEL_E_TIMEOUT;
        }
    }

    // The worker tasks of a service take the service mutex to copy the
    // settings, and OnRun waits for them: join without holding it.
    lock.unlock();
    m_thread.join();
    lock.lock();

    // Set before OnStop, so the service counts as stopped even when that hook fails.
    m_status = ServiceStatus::Stopped;
    const HRESULT hr = OnStop();
    if (FAILED(hr))
        LOG_ERROR(m_log, "Failed to stop service.(0x%08X)", static_cast<unsigned>(hr));
    return hr;
}

HRESULT ServiceBase::Pause()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_status == ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    if (m_status == ServiceStatus::Paused)
        return S_FALSE;

    LOG_INFO(m_log, "Pause service.");
    // A failing hook leaves the status unchanged; the default one fails with E_NOTIMPL, so a
    // service must override it to be paused.
    const HRESULT hr = OnPause();
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to pause service.(0x%08X)", static_cast<unsigned>(hr));
        return hr;
    }
    m_status = ServiceStatus::Paused;
    return S_OK;
}

HRESULT ServiceBase::SetLogManager(appfw::logging::ILogManager* pManager)
{
    // The new manager is referenced before the old one is released, so setting the same one again
    // cannot destroy it in between.
    if (pManager != nullptr)
        pManager->AddRef();
    if (m_pLogManager != nullptr)
        m_pLogManager->Release();
    m_pLogManager = pManager;
    if (pManager != nullptr)
    {
        appfw::logging::ILogger* pLogger = nullptr;
        if (FAILED(pManager->GetLogger(m_name.c_str(), &pLogger, 0)))
            pLogger = nullptr;
        m_log.SetLogger(pLogger);
        if (pLogger != nullptr)
            pLogger->Release();
    }
    OnSetLogManager(m_pLogManager);
    return S_OK;
}

void ServiceBase::OnSetLogManager(appfw::logging::ILogManager*) {}

HRESULT ServiceBase::OnStart() { return S_OK; }

HRESULT ServiceBase::OnStop() { return S_OK; }

HRESULT ServiceBase::OnPause() { return E_NOTIMPL; }

} // namespace Trellick::Model::Service
