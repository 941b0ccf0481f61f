/*
 * Runs small tasks on a WorkerThread and checks what Wait answers before, during and after them.
 * Wait gives true when no task is left running and false when its budget ends first; a budget of 0
 * only asks, and -1 waits for the end. The tasks are held by a TestGate or by the cancellation
 * token, and they report back to the test through atomics.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "TestGate.h"
#include "Util/WorkerThread.h"

namespace {

using util::StdCancellationToken;
using util::WorkerThread;

constexpr auto kLong = std::chrono::seconds(30);

TEST(WorkerThreadTest, WaitWithoutThreadAnswersAtOnce)
{
    WorkerThread worker;
    EXPECT_TRUE(worker.Wait(0));
    worker.Start([](StdCancellationToken&) {});
    EXPECT_TRUE(worker.Wait(-1));
    EXPECT_TRUE(worker.Wait(0)); // already joined
}

TEST(WorkerThreadTest, BudgetRunsOutWhileTheTaskRuns)
{
    TestGate release;
    std::atomic<bool> returned{false};
    // Declared after the gate and the flag, so it is destroyed first: its destructor joins the
    // task, which uses both by reference.
    WorkerThread worker;
    worker.Start([&](StdCancellationToken&) {
        release.Wait();
        returned = true;
    });
    EXPECT_FALSE(worker.Wait(0));
    EXPECT_FALSE(worker.Wait(20));
    EXPECT_FALSE(returned);
    release.Open();
    EXPECT_TRUE(worker.Wait(-1));
    EXPECT_TRUE(returned);
}

TEST(WorkerThreadTest, CancelRaisesTheTokenAndTheWorkerStartsAgain)
{
    WorkerThread worker;
    std::atomic<int> runs{0};
    auto task = [&](StdCancellationToken& token) {
        // The token is the only way out of this loop, so runs counts cancelled runs.
        while (!token.IsCancellationRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++runs;
    };
    worker.Start(task);
    worker.Cancel();
    EXPECT_TRUE(worker.Wait(-1));
    // Start clears the token: the second run waits for its own Cancel.
    TestGate started;
    worker.Start([&](StdCancellationToken& token) {
        started.Open();
        task(token);
    });
    ASSERT_TRUE(started.WaitFor(kLong));
    EXPECT_FALSE(worker.Wait(10));
    worker.Cancel();
    EXPECT_TRUE(worker.Wait(-1));
    EXPECT_EQ(runs, 2);
}

TEST(WorkerThreadTest, CancelBeforeStartHasNoLastingEffect)
{
    WorkerThread worker;
    worker.Cancel();
    // Starts as true so that a task that never ran would fail the last check as well.
    std::atomic<bool> cancelledAtStart{true};
    worker.Start([&](StdCancellationToken& token) { cancelledAtStart = token.IsCancellationRequested(); });
    EXPECT_TRUE(worker.Wait(-1));
    EXPECT_FALSE(cancelledAtStart);
}

// The destructor waits for a task that never looks at the token.
TEST(WorkerThreadTest, DestructorJoinsTheTask)
{
    TestGate release;
    std::atomic<bool> returned{false};
    auto worker = std::make_unique<WorkerThread>();
    worker->Start([&](StdCancellationToken&) {
        release.Wait();
        returned = true;
    });
    // The gate has to be opened from a second thread, since reset blocks this one.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release.Open();
    });
    worker.reset();
    EXPECT_TRUE(returned);
    opener.join();
}

} // namespace
