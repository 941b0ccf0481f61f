#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "Service/Base/WorkSignal.h"

using Trellick::Model::Service::WorkSignal;

// The signal that wakes a service's loop for work. Each wait for work below
// may last a minute; a wake-up must end it far sooner, so a lost one fails
// the test within kWokenWithin instead of ending with the deadline.
namespace {

constexpr auto kDeadline = std::chrono::minutes(1);
constexpr auto kWokenWithin = std::chrono::seconds(10);

// A wait for work on a thread of its own, which the test ends with a stop
// when the wake-up it expects was lost.
class Waiter
{
public:
    explicit Waiter(WorkSignal& signal)
        : m_signal(signal), m_wait(std::async(std::launch::async, [this] {
              m_signal.WaitForWork(WorkSignal::Clock::now() + kDeadline, [this] { return m_stopped.load(); });
          }))
    {
    }

    // Whether the wait ended within kWokenWithin by itself.
    bool EndsWithinBound()
    {
        if (m_wait.wait_for(kWokenWithin) == std::future_status::ready)
            return true;
        m_stopped = true;
        m_signal.Notify();
        m_wait.wait();
        return false;
    }

private:
    WorkSignal& m_signal;
    std::atomic<bool> m_stopped{false};
    std::future<void> m_wait;
};

TEST(WorkSignalTest, AWakeUpEndsTheWaitWhetherItCameBeforeOrDuringIt)
{
    for (const bool before : {true, false})
    {
        SCOPED_TRACE(before ? "notified before the wait" : "notified while waiting");
        WorkSignal signal;
        if (before)
            signal.Notify();
        Waiter waiter(signal);
        if (!before)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            signal.Notify();
        }
        EXPECT_TRUE(waiter.EndsWithinBound());
    }
}

// A wake-up ends one wait, not every one after it; a wait for the stop goes
// on over wake-ups for work. Each of these waits lasts to its deadline.
TEST(WorkSignalTest, AWakeUpEndsOneWaitForWorkAndNoWaitForTheStop)
{
    const auto never = [] { return false; };
    WorkSignal signal;
    signal.Notify();
    ASSERT_TRUE(Waiter(signal).EndsWithinBound());

    auto start = WorkSignal::Clock::now();
    signal.WaitForWork(start + std::chrono::milliseconds(100), never);
    EXPECT_GE(WorkSignal::Clock::now() - start, std::chrono::milliseconds(100)) << "a spent wake-up ended the wait";

    signal.Notify();
    start = WorkSignal::Clock::now();
    EXPECT_FALSE(signal.WaitForStop(start + std::chrono::milliseconds(100), never));
    EXPECT_GE(WorkSignal::Clock::now() - start, std::chrono::milliseconds(100)) << "a wake-up ended the wait for the stop";
}

TEST(WorkSignalTest, AStopEndsTheWaitForIt)
{
    WorkSignal signal;
    std::atomic<bool> stopped{false};
    auto waitForStop = std::async(std::launch::async, [&] {
        return signal.WaitForStop(WorkSignal::Clock::now() + kDeadline, [&] { return stopped.load(); });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stopped = true;
    signal.Notify();
    ASSERT_EQ(std::future_status::ready, waitForStop.wait_for(kWokenWithin));
    EXPECT_TRUE(waitForStop.get());
}

} // namespace
