#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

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
    // Called by Start with the service mutex held, before the worker thread exists.
    virtual HRESULT OnStart();
    // Called by Stop with the service mutex held, after the worker thread has ended.
    virtual HRESULT OnStop();
    // Called by Pause of a running service with the service mutex held.
    virtual HRESULT OnPause();
    // The body of the worker thread; it returns soon after IsStopRequested()
    // turns true and must not take the service mutex to notice it.
    virtual HRESULT OnRun() = 0;

    bool IsStopRequested() const { return m_stopRequested.load(); }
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
    std::condition_variable m_stopCondition;
    bool m_finished = false; // guarded by m_mutex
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
