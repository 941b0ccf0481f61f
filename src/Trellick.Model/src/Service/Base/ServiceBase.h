#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "Service/Base/WorkSignal.h"
#include "Trellick/Model/Service/IService.h"
#include "Trellick/Model/Service/ServiceStatus.h"
#include "appfw/Unknown.h"
#include "appfw/logging/ISetLogManager.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

// The life of a model service: one worker thread running OnRun, the status,
// the stop flag and the service mutex. A concrete service supplies its work
// through the protected hooks.
class ServiceBase : public Unknown, public IService, public appfw::logging::ISetLogManager
{
public:
    explicit ServiceBase(const char* name);
    ~ServiceBase() override;

    ServiceBase(const ServiceBase&) = delete;
    ServiceBase& operator=(const ServiceBase&) = delete;

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // IService
    int GetStatus() override;
    HRESULT Start() override;
    HRESULT Stop(int timeoutMs) override;
    HRESULT Pause() override;

    // ISetLogManager
    HRESULT SetLogManager(appfw::logging::ILogManager* pManager) override;

protected:
    // Called after every SetLogManager with the log manager now held (may be null).
    virtual void OnSetLogManager(appfw::logging::ILogManager* pManager);
    // Called by Start before the worker thread exists, without the service
    // mutex, so that it may call the listener (which may call the service
    // back). The status already reads Running, so the setters that need a
    // stopped service refuse; settings that may change in any status are
    // read through the service mutex.
    virtual HRESULT OnStart();
    // Called by Stop with the service mutex held, after the worker thread has ended.
    virtual HRESULT OnStop();
    // Called by Pause of a running service with the service mutex held.
    virtual HRESULT OnPause();
    // The body of the worker thread; it returns soon after IsStopRequested()
    // turns true and must not take the service mutex to notice it.
    virtual HRESULT OnRun() = 0;

    // An operation of a running service that calls the listener runs without
    // the service mutex (the listener may wait for a thread that calls the
    // service). With ServiceMutex() held, EnterOperationLocked admits it while
    // the worker thread runs (false otherwise); the worker thread ends only
    // after every admitted operation has left, so the listener and the
    // repository stay in place until then.
    bool EnterOperationLocked();
    void LeaveOperation();

    // Leaves an admitted operation at the end of its scope.
    class OperationScope
    {
    public:
        explicit OperationScope(ServiceBase& service) : m_service(service) {}
        ~OperationScope() { m_service.LeaveOperation(); }
        OperationScope(const OperationScope&) = delete;
        OperationScope& operator=(const OperationScope&) = delete;

    private:
        ServiceBase& m_service;
    };

    bool IsStopRequested() const { return m_stopRequested.load(); }
    // Sleeps up to timeout, cut short by a stop: true when a stop was requested.
    bool WaitForStop(std::chrono::milliseconds timeout);
    // Sleeps up to timeout, cut short by a stop or by work: a Notify of
    // WorkArrived() (the service's queues notify it when a request comes),
    // also one made since the last such wait.
    void WaitForWork(std::chrono::milliseconds timeout);
    WorkSignal& WorkArrived() { return m_workSignal; }
    // The status without locking; the caller holds ServiceMutex().
    ServiceStatus StatusLocked() const { return m_status; }
    std::mutex& ServiceMutex() { return m_mutex; }
    appfw::logging::ILogManager* LogManager() const { return m_pLogManager; }
    const std::string& Name() const { return m_name; }

    appfw::logging::LoggerHelper m_log;

private:
    void Run();

    const std::string m_name;
    ServiceStatus m_status = ServiceStatus::Stopped;
    std::thread m_thread;
    std::atomic<bool> m_stopRequested{false};
    WorkSignal m_workSignal; // also notified by Stop
    std::condition_variable m_stopCondition; // signalled when the run is over and when an operation leaves
    bool m_finished = false; // guarded by m_mutex
    bool m_takesOperations = false; // guarded by m_mutex: the worker thread runs OnRun
    int m_operations = 0;           // guarded by m_mutex: admitted operations not yet left
    appfw::logging::ILogManager* m_pLogManager = nullptr;
    std::mutex m_mutex;
    // Held by Start and Stop from beginning to end, so that a Stop waiting for
    // the worker without the service mutex is not overtaken by another Start or Stop.
    std::mutex m_controlMutex;
};

} // namespace Trellick::Model::Service

// The IService operations of a further interface branch of a service class
// (its own interface derives from IService), answered by Base.
#define DECLARE_ISERVICE_FORWARDS(Base)                                \
    int GetStatus() override { return Base::GetStatus(); }             \
    HRESULT Start() override { return Base::Start(); }                 \
    HRESULT Stop(int timeoutMs) override { return Base::Stop(timeoutMs); } \
    HRESULT Pause() override { return Base::Pause(); }
