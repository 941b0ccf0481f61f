/*
 * Tests AsyncTaskBase through TestTask, a subclass whose run is steered by public fields. A test
 * sets the fields and calls Start(); OnRun then works through them on the task's thread: it can
 * wait at a gate, wait for a stop, sleep, and at last return runResult. The tests check from
 * outside how Start(), Stop(), RequestStop() and Sleep() answer in each state. The plain fields
 * are set only while no run is going, and outcome is read only after the run has finished.
 */
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "../sdk/RecordingLogManager.h"
#include "Service/Base/AsyncTaskBase.h"
#include "TestGate.h"
#include "Trellick/Model/ModelResult.h"
#include "comptr.h"

using namespace Trellick::Model::Service;

namespace {

constexpr auto kGenerous = std::chrono::seconds(10);

class TestTask : public AsyncTaskBase
{
public:
    explicit TestTask(const char* name) : AsyncTaskBase(name) {}
    // Stops here and not in the base class, because a run still going uses gate and the other
    // fields of this class, which are gone once this destructor is done.
    ~TestTask() override { Stop(-1); }

    using AsyncTaskBase::Sleep;

    // What OnRun does; by default it returns runResult at once.
    bool waitForGate = false;
    bool waitForStop = false;
    // Below 0, OnRun does not call Sleep() at all.
    int sleepMs = -1;
    HRESULT runResult = S_OK;
    HRESULT startResult = S_OK;
    HRESULT stopResult = S_OK;
    // Takes what Sleep() returned: true when the whole time passed, false when a stop cut it
    // short.
    std::atomic<bool> sleptThrough{false};
    std::atomic<int> runs{0};
    int outcome = 0; // written by OnRun, read once finished
    TestGate gate;

    // Polls until the run has finished or kGenerous has passed, so a run that hangs fails the test
    // instead of blocking it here.
    bool WaitFinished()
    {
        const auto until = std::chrono::steady_clock::now() + kGenerous;
        while (!IsFinished() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return IsFinished();
    }

protected:
    HRESULT OnStart() override { return startResult; }
    HRESULT OnStop() override { return stopResult; }
    HRESULT OnRun() override
    {
        ++runs;
        if (waitForGate)
            gate.Wait();
        while (waitForStop && !IsStopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (sleepMs >= 0)
            sleptThrough = Sleep(sleepMs);
        outcome = 42;
        return runResult;
    }
};

bool HasLine(RecordingLogManager& manager, const std::string& text)
{
    for (const auto& line : manager.Lines())
    {
        if (line.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

TEST(AsyncTaskTest, RunsOncePerStartAndKeepsItsResultUntilStopped)
{
    TestTask task("TestTask(1)");
    // S_FALSE differs from the default S_OK, so GetResult() shows that the run's own value came
    // through.
    task.runResult = S_FALSE;
    ASSERT_EQ(S_OK, task.Start());
    ASSERT_TRUE(task.WaitFinished());
    EXPECT_EQ(S_FALSE, task.GetResult());
    EXPECT_EQ(42, task.outcome);

    EXPECT_EQ(S_FALSE, task.Start()) << "a finished run must be stopped before the next";
    EXPECT_EQ(1, task.runs.load());
    EXPECT_EQ(S_OK, task.Stop(-1));
    EXPECT_EQ(S_FALSE, task.Stop(-1));

    task.runResult = MODEL_E_NOT_FOUND;
    ASSERT_EQ(S_OK, task.Start());
    // The new run may already be over here, so only the pair of finished and old result is ruled
    // out.
    EXPECT_FALSE(task.IsFinished() && task.GetResult() == S_FALSE) << "Start clears the previous outcome";
    ASSERT_TRUE(task.WaitFinished());
    EXPECT_EQ(MODEL_E_NOT_FOUND, task.GetResult());
    // The run is over, so a wait of 0 ms is enough.
    EXPECT_EQ(S_OK, task.Stop(0));
    EXPECT_EQ(2, task.runs.load());
}

TEST(AsyncTaskTest, StartAndStopFailuresAreReportedAndLogged)
{
    ComPtr<RecordingLogManager> pLog(new RecordingLogManager());
    TestTask task("TestTask(2)");
    task.SetLogManager(pLog);

    EXPECT_EQ(S_FALSE, task.Stop(-1));
    EXPECT_TRUE(pLog->Lines().empty()) << "stopping a task that never ran logs nothing";

    task.startResult = E_FAIL;
    EXPECT_EQ(E_FAIL, task.Start());
    EXPECT_EQ(0, task.runs.load());
    EXPECT_EQ(S_FALSE, task.Stop(-1)) << "a failed start leaves no thread";
    // The code in the log line is E_FAIL, the value that OnStart returned.
    EXPECT_TRUE(HasLine(*pLog, "Failed to start task.(0x80004005) : TestTask(2)"));

    task.startResult = S_OK;
    task.stopResult = MODEL_E_INVALID_STATE;
    ASSERT_EQ(S_OK, task.Start());
    EXPECT_EQ(MODEL_E_INVALID_STATE, task.Stop(-1));
    EXPECT_TRUE(HasLine(*pLog, "Failed to stop task.(0xA1010101) : TestTask(2)"));
    EXPECT_EQ(S_FALSE, task.Stop(-1)) << "the task is idle after a failing OnStop";
    EXPECT_TRUE(HasLine(*pLog, "Start task. : TestTask(2)"));
    EXPECT_TRUE(HasLine(*pLog, "Stop task. : TestTask(2)"));
}

TEST(AsyncTaskTest, StopOutOfTimeLeavesTheRunGoingUntilALaterStop)
{
    ComPtr<RecordingLogManager> pLog(new RecordingLogManager());
    TestTask task("TestTask(3)");
    task.SetLogManager(pLog);
    // OnRun does not look at the stop flag while it waits at the gate, so this run cannot end
    // before Open() and both stops must time out.
    task.waitForGate = true;
    ASSERT_EQ(S_OK, task.Start());

    EXPECT_EQ(MODEL_E_TIMEOUT, task.Stop(200));
    EXPECT_EQ(MODEL_E_TIMEOUT, task.Stop(0));
    EXPECT_TRUE(HasLine(*pLog, "Task stop timeout. : TestTask(3)"));
    EXPECT_FALSE(task.IsFinished());
    EXPECT_EQ(S_FALSE, task.Start());

    task.gate.Open();
    EXPECT_EQ(S_OK, task.Stop(static_cast<int>(std::chrono::milliseconds(kGenerous).count())));
    EXPECT_TRUE(task.IsFinished());
    EXPECT_EQ(1, task.runs.load());
}

TEST(AsyncTaskTest, StopFlagEndsACooperatingRun)
{
    TestTask task("TestTask(4)");
    task.waitForStop = true;
    ASSERT_EQ(S_OK, task.Start());
    EXPECT_EQ(S_OK, task.Stop(static_cast<int>(std::chrono::milliseconds(kGenerous).count())));

    // The flag is cleared by the next Start.
    ASSERT_EQ(S_OK, task.Start());
    // With a stop flag left over from the first run, OnRun would end within a few milliseconds and
    // the check below would fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(task.IsFinished());
    EXPECT_EQ(S_OK, task.Stop(-1));
}

TEST(AsyncTaskTest, RequestedStopEndsTheRunWithoutWaitingForIt)
{
    ComPtr<RecordingLogManager> pLog(new RecordingLogManager());
    TestTask task("TestTask(8)");
    task.SetLogManager(pLog);
    // Without a thread nothing is asked: the next run does not see a stop.
    task.RequestStop();
    task.waitForStop = true;
    ASSERT_EQ(S_OK, task.Start());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(task.IsFinished());

    // Asked while it runs (and again): the run ends by itself, before any Stop.
    task.RequestStop();
    task.RequestStop();
    ASSERT_TRUE(task.WaitFinished());
    // Succeeds with no time to wait because the run has already ended.
    EXPECT_EQ(S_OK, task.Stop(0));
    EXPECT_FALSE(HasLine(*pLog, "Task stop timeout."));

    // A long sleep is cut short as by Stop.
    task.waitForStop = false;
    // Ten minutes are far beyond the ten seconds of WaitFinished(), so a finish in time proves
    // that the sleep was cut.
    task.sleepMs = 600000;
    ASSERT_EQ(S_OK, task.Start());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    task.RequestStop();
    ASSERT_TRUE(task.WaitFinished());
    EXPECT_FALSE(task.sleptThrough.load());
    EXPECT_EQ(S_OK, task.Stop(-1));
    EXPECT_EQ(2, task.runs.load());
}

TEST(AsyncTaskTest, SleepSleepsInWholeSlicesUntilAStopComes)
{
    using Clock = std::chrono::steady_clock;
    // Never started, so Sleep() runs on the test's own thread and no stop comes to cut it.
    TestTask idle("TestTask(5)");
    // Twenty short sleeps would take two seconds if each took a slice; a busy
    // machine may hold the thread back for a while, but not for one second.
    auto begin = Clock::now();
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_TRUE(idle.Sleep(0));
        EXPECT_TRUE(idle.Sleep(-5));
    }
    EXPECT_LT(Clock::now() - begin, std::chrono::milliseconds(1000)) << "no slice for a sleep below 1 ms";

    begin = Clock::now();
    EXPECT_TRUE(idle.Sleep(250));
    // Only a lower bound is checked, as a busy machine may take longer.
    EXPECT_GE(Clock::now() - begin, std::chrono::milliseconds(300)) << "250 ms are three slices of 100 ms";

    // A stop during a long sleep ends it at the next slice.
    TestTask task("TestTask(6)");
    task.sleepMs = 600000;
    ASSERT_EQ(S_OK, task.Start());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(S_OK, task.Stop(static_cast<int>(std::chrono::milliseconds(kGenerous).count())));
    EXPECT_FALSE(task.sleptThrough.load());
}

TEST(AsyncTaskTest, DestructorStopsARunningTask)
{
    auto pTask = std::make_unique<TestTask>("TestTask(7)");
    pTask->waitForStop = true;
    ASSERT_EQ(S_OK, pTask->Start());
    // The destructor's Stop() raises the flag that OnRun waits for; without it the run would never
    // end. Getting past this line is the whole check.
    pTask.reset();
    SUCCEED();
}

} // namespace
