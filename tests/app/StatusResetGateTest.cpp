#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "Controller/ControlLoop/StatusResetGate.h"
#include "TestGate.h"
#include "WaitFor.h"

namespace {

using Trellick::ShotStatus;
using Trellick::StatusResetGate;

// The statuses as a view shows them, in the order the "GUI thread" ran them.
// A reset's status can be held on its way, as the real view holds the calling
// thread until the GUI thread has run the update.
class ShownStatuses
{
public:
    struct Shown
    {
        int shotNumber;
        ShotStatus status;
        bool operator==(const Shown& other) const
        {
            return shotNumber == other.shotNumber && status == other.status;
        }
    };

    StatusResetGate::Show Direct()
    {
        return [this](int shotNumber, ShotStatus status) { Add(shotNumber, status); };
    }
    // The first status is held until release opens; entered opens once it is held.
    StatusResetGate::Show HeldOnce(TestGate& entered, TestGate& release)
    {
        return [this, &entered, &release](int shotNumber, ShotStatus status) {
            if (!m_held.exchange(true))
            {
                entered.Open();
                release.WaitFor(std::chrono::seconds(60));
            }
            Add(shotNumber, status);
        };
    }
    std::vector<Shown> Get()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_shown;
    }

private:
    void Add(int shotNumber, ShotStatus status)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shown.push_back({shotNumber, status});
    }

    std::mutex m_mutex;
    std::vector<Shown> m_shown;
    std::atomic<bool> m_held{false};
};

TEST(StatusResetGateTest, ResetEndsOnceDownloadingStartsAgain)
{
    StatusResetGate gate;
    ShownStatuses shown;
    const unsigned long long session = gate.Session();
    EXPECT_TRUE(gate.ShowReset(session, 7, shown.Direct()));
    gate.BeginSession();
    EXPECT_FALSE(gate.ShowReset(session, 8, shown.Direct()));
    EXPECT_TRUE(gate.ShowReset(gate.Session(), 9, shown.Direct()));
    const std::vector<ShownStatuses::Shown> expected = {{7, ShotStatus::None}, {9, ShotStatus::None}};
    EXPECT_EQ(shown.Get(), expected);
}

// A download thread's status waits for a reset's status on its way, whatever
// shot it is for: the newer status is shown last.
TEST(StatusResetGateTest, DownloadThreadWaitsForTheResetStatusOnItsWay)
{
    StatusResetGate gate;
    ShownStatuses shown;
    TestGate entered;
    TestGate release;
    const unsigned long long session = gate.Session();
    std::thread reset([&] { gate.ShowReset(session, 7, shown.HeldOnce(entered, release)); });
    ASSERT_TRUE(entered.WaitFor(std::chrono::seconds(60)));
    gate.BeginSession();
    std::atomic<bool> done{false};
    std::thread download([&] {
        gate.ShowDownloadStatus(7, ShotStatus::Requested, false, shown.Direct());
        done = true;
    });
    // The download thread stays behind the held status (a bounded look, not a proof).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done);
    release.Open();
    reset.join();
    download.join();
    const std::vector<ShownStatuses::Shown> expected = {{7, ShotStatus::None}, {7, ShotStatus::Requested}};
    EXPECT_EQ(shown.Get(), expected);
}

// The GUI thread cannot wait for the reset's status (the GUI thread is what
// runs it): its own status of the same shot is shown at once, the reset's
// status after it, and the GUI thread's newest status again at the end. A
// status of another shot is not repeated.
TEST(StatusResetGateTest, GuiThreadStatusOvertakenByTheResetIsShownAgain)
{
    StatusResetGate gate;
    ShownStatuses shown;
    TestGate entered;
    TestGate release;
    const unsigned long long session = gate.Session();
    std::thread reset([&] { gate.ShowReset(session, 7, shown.HeldOnce(entered, release)); });
    ASSERT_TRUE(entered.WaitFor(std::chrono::seconds(60)));
    gate.BeginSession();
    gate.ShowDownloadStatus(8, ShotStatus::Requested, true, shown.Direct());
    gate.ShowDownloadStatus(7, ShotStatus::Requested, true, shown.Direct());
    gate.ShowDownloadStatus(7, ShotStatus::Downloading, true, shown.Direct());
    release.Open();
    reset.join();
    const std::vector<ShownStatuses::Shown> expected = {{8, ShotStatus::Requested},
                                                        {7, ShotStatus::Requested},
                                                        {7, ShotStatus::Downloading},
                                                        {7, ShotStatus::None},
                                                        {7, ShotStatus::Downloading}};
    EXPECT_EQ(shown.Get(), expected);
    // The next reset of the ended session shows nothing.
    EXPECT_FALSE(gate.ShowReset(session, 9, shown.Direct()));
}

} // namespace
