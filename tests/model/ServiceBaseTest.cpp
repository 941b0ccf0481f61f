/*
 * Drives a small network service through start, run, pause and stop, and checks status, return
 * codes and log lines at each step. TestService fills in the base class's hooks: OnStart, OnStop
 * and OnPause answer what the test has set, while OnRun, on the worker thread, follows a RunMode
 * that fixes how it meets the stop flag. The test follows the worker through atomics, a gate and
 * the recorded log. A run held at the gate ends when the test opens it, so that has to come before
 * an unlimited Stop.
 */
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "../sdk/RecordingLogManager.h"
#include "CallBack.h"
#include "Service/Base/NetworkServiceBase.h"
#include "TestGate.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Service/IZephrantWebServiceSetter.h"
#include "WaitFor.h"
#include "comptr.h"

using namespace Trellick::Model::Service;

namespace {

// Limit for waits that should end soon. It is used up when something hangs, so a long value costs
// a passing run nothing.
constexpr auto kGenerous = std::chrono::seconds(10);
// GetStatus answers a plain number, so the enum values are turned into ints once for the
// comparisons.
constexpr int Stopped = static_cast<int>(ServiceStatus::Stopped);
constexpr int Running = static_cast<int>(ServiceStatus::Running);
constexpr int Paused = static_cast<int>(ServiceStatus::Paused);

// An id for this test's own interface, to see that a query reaches what a derived service adds.
const GUID IID_ITestService = {0x6B1C0B52, 0x1D2E, 0x4F40, {0x9A, 0x11, 0x52, 0x3C, 0x77, 0x10, 0xE2, 0x01}};

// A service's own interface, derived from INetworkService as the download services' are.
struct ITestService : public INetworkService
{
    virtual int RunCount() = 0;
};

// How OnRun behaves.
enum class RunMode
{
    UntilStop,        // loops until the stop flag is set
    IgnoreStop,       // waits for the gate whatever the stop flag says
    ReturnAtOnce,     // returns at once by itself
    LockAfterStop,    // on stop, takes the service mutex (as a worker task copying settings does)
};

class TestService : public NetworkServiceBase, public ITestService
{
public:
    explicit TestService(RunMode mode) : NetworkServiceBase("TestService"), m_mode(mode) {}
    // Stopping has to happen here: the worker uses this class's gate, flags and OnRun, which are
    // gone by the time the base class's destructor runs. With -1 the wait has no limit.
    ~TestService() override { Stop(-1); }

    // INetworkService comes in a second time through ITestService. The forwards lead those calls
    // to NetworkServiceBase, so both branches work on one state.
    DECLARE_IUNKNOWN
    DECLARE_INETWORKSERVICE_FORWARDS(NetworkServiceBase)

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override
    {
        // This class answers just its own interface and leaves the others to the base class.
        if (ppOut == nullptr)
            return E_POINTER;
        if (iid == IID_ITestService)
            return GetInterface(static_cast<ITestService*>(this), ppOut);
        return NetworkServiceBase::NonDelegatingQueryInterface(iid, ppOut);
    }

    int RunCount() override { return m_runs.load(); }

    Trellick::SDK::NetworkSettings Settings()
    {
        // The settings are built from the credential and proxy that the setters change, so they
        // are read under the service mutex.
        std::lock_guard<std::mutex> lock(ServiceMutex());
        return MakeNetworkSettings("http://127.0.0.1/");
    }

    // An operation that calls the listener without the service mutex.
    bool Enter()
    {
        // The mutex covers the admission and is free again on return, so the operation itself runs
        // without it. Each true answer must be followed by one Leave, or the worker thread cannot
        // end.
        std::lock_guard<std::mutex> lock(ServiceMutex());
        return EnterOperationLocked();
    }
    void Leave() { LeaveOperation(); }
    // Whether an operation would be admitted now (the probe leaves at once).
    bool AdmitsOperations()
    {
        if (!Enter())
            return false;
        Leave();
        return true;
    }

    std::function<void()> onStart; // what OnStart calls, as a listener
    HRESULT startResult = S_OK;
    HRESULT stopResult = S_OK;
    // Has no effect until overridePause is true. Before that OnPause goes to the base class.
    HRESULT pauseResult = E_NOTIMPL;
    bool overridePause = false;
    std::atomic<int> stops{0};
    // Written on the worker thread and polled by the test, hence atomic.
    std::atomic<bool> runReturned{false};
    // Starts as an address that is no manager, so a null passed on by the base class can be told
    // from no call at all. The pointer is compared and never followed.
    appfw::logging::ILogManager* pLastLogManager = reinterpret_cast<appfw::logging::ILogManager*>(1);
    TestGate gate;

protected:
    void OnSetLogManager(appfw::logging::ILogManager* pManager) override { pLastLogManager = pManager; }
    HRESULT OnStart() override
    {
        if (onStart)
            onStart();
        return startResult;
    }
    HRESULT OnStop() override
    {
        ++stops;
        return stopResult;
    }
    HRESULT OnPause() override { return overridePause ? pauseResult : NetworkServiceBase::OnPause(); }

    HRESULT OnRun() override
    {
        // Counted on entry, so RunCount gives the runs begun, including one still at the gate.
        ++m_runs;
        switch (m_mode)
        {
        case RunMode::UntilStop:
            while (!IsStopRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            break;
        case RunMode::IgnoreStop:
            gate.Wait();
            break;
        case RunMode::ReturnAtOnce:
            break;
        case RunMode::LockAfterStop:
            while (!IsStopRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            {
                std::lock_guard<std::mutex> lock(ServiceMutex());
            }
            break;
        }
        runReturned = true;
        return S_OK;
    }

private:
    // Fixed at construction, so the worker can read it without a lock.
    const RunMode m_mode;
    std::atomic<int> m_runs{0};
};

// The level must match exactly, while the text may be any part of the message, so callers can
// leave out what surrounds it.
bool HasLine(RecordingLogManager& manager, appfw::logging::LogLevel level, const std::string& text)
{
    for (const auto& line : manager.Lines())
    {
        if (line.level == level && line.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

class ServiceBaseTest : public ::testing::Test
{
protected:
    ComPtr<TestService> Make(RunMode mode)
    {
        ComPtr<TestService> pService;
        // Attach takes the pointer over without counting, and the AddRef after it adds the
        // reference that the ComPtr gives back at the end. SetUp does the same for the log
        // manager.
        pService.Attach(new TestService(mode));
        pService->AddRef();
        pService->SetLogManager(m_pLog);
        return pService;
    }

    void SetUp() override
    {
        m_pLog.Attach(new RecordingLogManager());
        m_pLog->AddRef();
    }

    ComPtr<RecordingLogManager> m_pLog;
};

TEST_F(ServiceBaseTest, StartsRunsAndStops)
{
    ComPtr<TestService> pService = Make(RunMode::UntilStop);
    EXPECT_EQ(Stopped, pService->GetStatus());
    // S_FALSE means there was nothing to do: a Stop on a stopped service and a Start on a running
    // one both answer it, and neither is a failure.
    EXPECT_EQ(S_FALSE, pService->Stop(-1));

    ASSERT_EQ(S_OK, pService->Start());
    EXPECT_EQ(Running, pService->GetStatus());
    EXPECT_EQ(S_FALSE, pService->Start());

    pService->stopResult = S_FALSE;
    EXPECT_EQ(S_FALSE, pService->Stop(10000)) << "Stop answers what OnStop answered";
    EXPECT_EQ(Stopped, pService->GetStatus());
    EXPECT_EQ(1, pService->stops.load());
    EXPECT_EQ(S_FALSE, pService->Stop(10000));

    // Started again, with a fresh stop flag.
    pService->stopResult = S_OK;
    ASSERT_EQ(S_OK, pService->Start());
    EXPECT_EQ(S_OK, pService->Stop(-1));
    // Two starts that answered S_OK make two runs. The Start that answered S_FALSE began none.
    EXPECT_EQ(2, pService->RunCount());
    EXPECT_TRUE(HasLine(*m_pLog, appfw::logging::LogLevel::INFO, "Start service. -> TestService"));
    EXPECT_TRUE(HasLine(*m_pLog, appfw::logging::LogLevel::INFO, "Stop service."));
}

TEST_F(ServiceBaseTest, FailedStartLeavesTheServiceStoppedWithoutThread)
{
    ComPtr<TestService> pService = Make(RunMode::ReturnAtOnce);
    pService->startResult = MODEL_E_SETTINGS;
    EXPECT_EQ(MODEL_E_SETTINGS, pService->Start());
    EXPECT_EQ(Stopped, pService->GetStatus());
    // S_FALSE, and not a time-out, shows that the failed start left no thread to wait for. The run
    // count of 0 shows that OnRun was never entered.
    EXPECT_EQ(S_FALSE, pService->Stop(0));
    EXPECT_EQ(0, pService->RunCount());
    // The result code is part of the message, in hexadecimal.
    EXPECT_TRUE(HasLine(*m_pLog, appfw::logging::LogLevel::ERROR, "Failed to start service.(0xA1010109)"));

    // A failed start is not final: the same object starts once OnStart succeeds.
    pService->startResult = S_OK;
    EXPECT_EQ(S_OK, pService->Start());
    EXPECT_EQ(S_OK, pService->Stop(-1));
}

TEST_F(ServiceBaseTest, StopOutOfTimeKeepsTheServiceRunningUntilALaterStop)
{
    ComPtr<TestService> pService = Make(RunMode::IgnoreStop);
    ASSERT_EQ(S_OK, pService->Start());

    // A Stop that runs out of time leaves the worker going and the status at Running, so the
    // caller has to stop again later.
    EXPECT_EQ(MODEL_E_TIMEOUT, pService->Stop(0));
    EXPECT_EQ(Running, pService->GetStatus());
    // A look without a budget is no time-out: the close looks so between view updates.
    EXPECT_FALSE(HasLine(*m_pLog, appfw::logging::LogLevel::WARN, "Service stop timeout."));
    EXPECT_EQ(MODEL_E_TIMEOUT, pService->Stop(200));
    EXPECT_TRUE(HasLine(*m_pLog, appfw::logging::LogLevel::WARN, "Service stop timeout."));
    EXPECT_EQ(S_FALSE, pService->Start()) << "the old thread is still there";
    EXPECT_EQ(MODEL_E_INVALID_STATE, pService->SetCredential({"u", "p"}));
    // OnStop is called after the worker has ended, so two stops out of time have not reached it.
    EXPECT_EQ(0, pService->stops.load());

    pService->gate.Open();
    pService->stopResult = E_FAIL;
    // The worker is joined before OnStop answers, so its failure is returned and logged but cannot
    // keep the service running.
    EXPECT_EQ(E_FAIL, pService->Stop(-1));
    EXPECT_EQ(Stopped, pService->GetStatus()) << "a failing OnStop still stops";
    EXPECT_TRUE(HasLine(*m_pLog, appfw::logging::LogLevel::ERROR, "Failed to stop service.(0x80004005)"));
    EXPECT_EQ(1, pService->RunCount());
}

TEST_F(ServiceBaseTest, ThreadThatEndedByItselfIsJoinedWhateverTheBudget)
{
    ComPtr<TestService> pService = Make(RunMode::ReturnAtOnce);
    ASSERT_EQ(S_OK, pService->Start());
    const auto until = std::chrono::steady_clock::now() + kGenerous;
    while (!pService->runReturned && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(pService->runReturned);
    EXPECT_EQ(Running, pService->GetStatus()) << "a thread that returned by itself is still Running";
    EXPECT_EQ(S_FALSE, pService->Start());

    // Only the thread's last step after OnRun may still be under way, which a
    // busy machine may delay: a zero budget must find the run over once it is.
    HRESULT stopped = E_FAIL;
    ASSERT_TRUE(WaitFor([&] { return (stopped = pService->Stop(0)) != MODEL_E_TIMEOUT; }, kGenerous));
    EXPECT_EQ(S_OK, stopped);
    EXPECT_EQ(Stopped, pService->GetStatus());
}

TEST_F(ServiceBaseTest, StopWaitsForTheWorkerWithoutHoldingTheServiceMutex)
{
    // The worker takes the service mutex once it sees the stop flag; a Stop that
    // kept the mutex while waiting would never return.
    for (const int budget : {-1, 10000})
    {
        ComPtr<TestService> pService = Make(RunMode::LockAfterStop);
        ASSERT_EQ(S_OK, pService->Start());
        // Stop runs on a thread of its own so that the wait for it can be timed and a failure can
        // name the budget.
        auto stopped = std::async(std::launch::async, [&] { return pService->Stop(budget); });
        ASSERT_EQ(std::future_status::ready, stopped.wait_for(kGenerous)) << "budget " << budget;
        EXPECT_EQ(S_OK, stopped.get());
        EXPECT_EQ(Stopped, pService->GetStatus());
    }
}

TEST_F(ServiceBaseTest, StartDuringAnUnlimitedStopWaitsForIt)
{
    ComPtr<TestService> pService = Make(RunMode::IgnoreStop);
    ASSERT_EQ(S_OK, pService->Start());
    auto stopped = std::async(std::launch::async, [&] { return pService->Stop(-1); });
    // Stop logs once it holds the service and is about to wait for the worker.
    ASSERT_TRUE(WaitFor([&] { return HasLine(*m_pLog, appfw::logging::LogLevel::INFO, "Stop service."); }, kGenerous));
    // While Stop waits for the worker, the status stays answerable...
    auto status = std::async(std::launch::async, [&] { return pService->GetStatus(); });
    const bool answered = status.wait_for(kGenerous) == std::future_status::ready;
    // ...and Start waits until the Stop has finished.
    auto started = std::async(std::launch::async, [&] { return pService->Start(); });
    // A Start that did not wait would answer S_FALSE at once, because the status is still Running.
    // No answer within 100 ms is taken as waiting.
    const bool startWaited = started.wait_for(std::chrono::milliseconds(100)) == std::future_status::timeout;

    // The gate opens before the stored answers are asserted. A failed ASSERT leaves the test, and
    // the futures from std::async then wait in their destructors for calls that need the worker to
    // end.
    pService->gate.Open();
    ASSERT_TRUE(answered) << "GetStatus blocked while Stop waited for the worker";
    EXPECT_EQ(Running, status.get());
    EXPECT_TRUE(startWaited) << "Start slipped in before the Stop had finished";
    ASSERT_EQ(std::future_status::ready, stopped.wait_for(kGenerous));
    EXPECT_EQ(S_OK, stopped.get());
    ASSERT_EQ(std::future_status::ready, started.wait_for(kGenerous));
    EXPECT_EQ(S_OK, started.get()) << "the Start that waited finds the service stopped";
    EXPECT_EQ(S_OK, pService->Stop(-1));
}

// OnStart runs without the service mutex: the listener calls it makes may call
// the service back, while the setters that need a stopped service refuse.
TEST_F(ServiceBaseTest, OnStartMayHaveTheServiceCalledBack)
{
    ComPtr<TestService> pService = Make(RunMode::UntilStop);
    auto seen = std::make_shared<std::atomic<int>>(0);
    auto credential = std::make_shared<std::atomic<HRESULT>>(S_OK);
    bool calledBack = false;
    // The callback is stored in the service itself, so it takes a plain pointer. A counted one
    // would keep the service alive through its own member.
    TestService* pRaw = pService.Get();
    pService->onStart = [&, pRaw] {
        *seen = pRaw->GetStatus();
        // The setter is called from another thread while OnStart is still running, so it would
        // block if Start held the service mutex. The lambda has its own share of the credential
        // result and does not depend on this test's locals for it.
        calledBack = CallsBackFromAnotherThread([pRaw, credential] { *credential = pRaw->SetCredential({"u", "p"}); });
    };
    ASSERT_EQ(S_OK, pService->Start());
    // The status is Running before OnStart is called, which is why the setter above is refused.
    EXPECT_EQ(Running, seen->load());
    EXPECT_TRUE(calledBack);
    EXPECT_EQ(MODEL_E_INVALID_STATE, credential->load());
    EXPECT_EQ(S_OK, pService->Stop(-1));

    // When OnStart fails, the status goes back to Stopped and the setter is accepted again.
    pService->startResult = E_FAIL;
    EXPECT_EQ(E_FAIL, pService->Start());
    EXPECT_EQ(Stopped, pService->GetStatus());
    EXPECT_EQ(S_OK, pService->SetCredential({"u", "p"}));
}

// Operations that run without the service mutex are admitted only while the
// worker thread runs, and the thread ends only after them.
TEST_F(ServiceBaseTest, TheWorkerEndsAfterTheOperationsItAdmitted)
{
    ComPtr<TestService> pService = Make(RunMode::UntilStop);
    EXPECT_FALSE(pService->Enter()) << "stopped";
    ASSERT_EQ(S_OK, pService->Start());
    ASSERT_TRUE(pService->Enter());
    // This Stop sets the stop flag and OnRun returns, but the thread stays for the operation let
    // in above, so the 100 ms run out.
    EXPECT_EQ(MODEL_E_TIMEOUT, pService->Stop(100)) << "an operation is under way";
    // The worker stops admitting right after OnRun has returned.
    EXPECT_TRUE(WaitFor([&] { return !pService->AdmitsOperations(); }, kGenerous)) << "the run is over";
    EXPECT_TRUE(pService->runReturned);
    EXPECT_EQ(MODEL_E_TIMEOUT, pService->Stop(0));
    // Pairs with the Enter above. Without it the unlimited Stop on the next line would not return.
    pService->Leave();
    EXPECT_EQ(S_OK, pService->Stop(-1));
}

TEST_F(ServiceBaseTest, PauseFailsUnlessTheServiceCanPause)
{
    ComPtr<TestService> pService = Make(RunMode::UntilStop);
    // Two different refusals: a stopped service is in the wrong state, while a running one whose
    // base class cannot pause answers E_NOTIMPL and keeps running.
    EXPECT_EQ(MODEL_E_INVALID_STATE, pService->Pause());

    ASSERT_EQ(S_OK, pService->Start());
    EXPECT_EQ(E_NOTIMPL, pService->Pause());
    EXPECT_EQ(Running, pService->GetStatus());
    EXPECT_TRUE(HasLine(*m_pLog, appfw::logging::LogLevel::ERROR, "Failed to pause service.(0x80004001)"));

    pService->overridePause = true;
    pService->pauseResult = S_OK;
    EXPECT_EQ(S_OK, pService->Pause());
    EXPECT_EQ(Paused, pService->GetStatus());
    EXPECT_EQ(S_FALSE, pService->Pause());
    EXPECT_EQ(S_FALSE, pService->Start()) << "no resume through Start";
    // Stop works from Paused as it does from Running.
    EXPECT_EQ(S_OK, pService->Stop(-1));
    EXPECT_EQ(Stopped, pService->GetStatus());
}

TEST_F(ServiceBaseTest, CredentialAndProxyChangeOnlyWhileStopped)
{
    ComPtr<TestService> pService = Make(RunMode::UntilStop);
    EXPECT_EQ(S_OK, pService->SetCredential({"user", "secret"}));
    ASSERT_EQ(S_OK, pService->Start());
    EXPECT_EQ(MODEL_E_INVALID_STATE, pService->SetCredential({"other", "x"}));
    NetworkProxySettings proxy;
    proxy.useProxy = true;
    proxy.useSystemProxy = true;
    EXPECT_EQ(MODEL_E_INVALID_STATE, pService->SetProxySettings(proxy));
    ASSERT_EQ(S_OK, pService->Stop(-1));

    // Read after the refused calls, the settings must still hold the first credential and no
    // proxy.
    const Trellick::SDK::NetworkSettings settings = pService->Settings();
    EXPECT_EQ("http://127.0.0.1/", settings.url);
    EXPECT_EQ("user", settings.userId);
    EXPECT_EQ("secret", settings.password);
    EXPECT_FALSE(settings.useProxy);
}

TEST_F(ServiceBaseTest, ManualProxyNeedsHostPortAndUser)
{
    // The first row is a complete manual proxy. The next three take away the user, the host and
    // the port in turn, and each of them is refused.
    const struct
    {
        bool useProxy;
        bool useSystemProxy;
        const char* host;
        int port;
        const char* user;
        HRESULT expected;
    } cases[] = {
        {true, false, "proxy.local", 8080, "pu", S_OK},
        {true, false, "proxy.local", 8080, "", E_INVALIDARG},
        {true, false, "", 8080, "pu", E_INVALIDARG},
        {true, false, "proxy.local", 0, "pu", E_INVALIDARG},
        {true, true, "", 0, "", S_OK},  // the system's proxy: nothing checked
        {false, false, "", -3, "", S_OK}, // no proxy: nothing checked
    };
    for (const auto& c : cases)
    {
        // Each row gets a new service, so a proxy accepted in one row cannot show up in the
        // settings of a refused one.
        ComPtr<TestService> pService = Make(RunMode::UntilStop);
        NetworkProxySettings proxy;
        proxy.useProxy = c.useProxy;
        proxy.useSystemProxy = c.useSystemProxy;
        proxy.proxyHost = c.host;
        proxy.proxyPort = c.port;
        proxy.proxyUserId = c.user;
        proxy.proxyPassword = "pp";
        EXPECT_EQ(c.expected, pService->SetProxySettings(proxy)) << c.host << ":" << c.port << " " << c.user;

        const Trellick::SDK::NetworkSettings settings = pService->Settings();
        if (c.expected == S_OK)
        {
            EXPECT_EQ(c.useProxy, settings.useProxy);
            EXPECT_EQ(c.useSystemProxy, settings.useSystemProxy);
            EXPECT_EQ(c.host, settings.proxyHost);
            EXPECT_EQ(c.port, settings.proxyPort);
            EXPECT_EQ(c.user, settings.proxyUserId);
            EXPECT_EQ("pp", settings.proxyPassword);
        }
        else
        {
            EXPECT_FALSE(settings.useProxy) << "a refused proxy changes nothing";
            // The password was set in every row, so an empty one shows that nothing of the refused
            // proxy was taken over.
            EXPECT_EQ("", settings.proxyPassword);
        }
    }
}

TEST_F(ServiceBaseTest, AnswersItsInterfacesOnOneObject)
{
    ComPtr<TestService> pService = Make(RunMode::UntilStop);
    ComPtr<IService> pIService;
    ComPtr<INetworkService> pNetwork;
    ComPtr<ITestService> pOwn;
    ComPtr<appfw::logging::ISetLogManager> pSetter;
    ComPtr<IUnknown> pUnknown;
    ASSERT_EQ(S_OK, pService->QueryInterface(IID_IService, reinterpret_cast<void**>(&pIService)));
    ASSERT_EQ(S_OK, pService->QueryInterface(IID_INetworkService, reinterpret_cast<void**>(&pNetwork)));
    ASSERT_EQ(S_OK, pService->QueryInterface(IID_ITestService, reinterpret_cast<void**>(&pOwn)));
    ASSERT_EQ(S_OK,
              pService->QueryInterface(appfw::logging::IID_ISetLogManager, reinterpret_cast<void**>(&pSetter)));
    ASSERT_EQ(S_OK, pService->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pUnknown)));

    // Starts out non-null, so the check shows that a refused query clears the output.
    void* pOut = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, pService->QueryInterface(IID_IZephrantWebServiceSetter, &pOut));
    EXPECT_EQ(nullptr, pOut);
    EXPECT_EQ(E_POINTER, pService->QueryInterface(IID_IService, nullptr));

    // Every branch drives the same service.
    ASSERT_EQ(S_OK, pOwn->Start());
    EXPECT_EQ(Running, pIService->GetStatus());
    EXPECT_EQ(Running, pNetwork->GetStatus());
    EXPECT_EQ(S_FALSE, pIService->Start());
    EXPECT_EQ(MODEL_E_INVALID_STATE, pOwn->SetCredential({"u", "p"}));
    EXPECT_EQ(S_OK, pNetwork->Stop(-1));
    EXPECT_EQ(Stopped, pOwn->GetStatus());
    EXPECT_EQ(1, pOwn->RunCount());
}

TEST_F(ServiceBaseTest, NullLogManagerKeepsTheLoggerHeldBefore)
{
    ComPtr<TestService> pService = Make(RunMode::UntilStop);
    // The cast compares the pointers as ILogManager, the type the service hands to
    // OnSetLogManager.
    EXPECT_EQ(static_cast<appfw::logging::ILogManager*>(m_pLog.Get()), pService->pLastLogManager);
    // The null reaches OnSetLogManager, but the base class goes on writing to the manager it had,
    // so the start line below still arrives there.
    EXPECT_EQ(S_OK, pService->SetLogManager(nullptr));
    EXPECT_EQ(nullptr, pService->pLastLogManager);

    ASSERT_EQ(S_OK, pService->Start());
    ASSERT_EQ(S_OK, pService->Stop(-1));
    EXPECT_TRUE(HasLine(*m_pLog, appfw::logging::LogLevel::INFO, "Start service. -> TestService"));
}

TEST_F(ServiceBaseTest, ReleasingARunningServiceStopsIt)
{
    ComPtr<TestService> pService = Make(RunMode::UntilStop);
    ASSERT_EQ(S_OK, pService->Start());
    // This is the last reference, so the service is destroyed here with its worker still running.
    pService.Reset(); // the destructor stops and joins
    // The fixture holds the log manager itself, so the lines can be read after the service is
    // gone.
    EXPECT_TRUE(HasLine(*m_pLog, appfw::logging::LogLevel::INFO, "Stop service."));
}

} // namespace
