#include <gtest/gtest.h>

#include "Service/Download/ClipRetryPauses.h"

using Trellick::Model::Service::ClipRetryPauses;
using std::chrono::milliseconds;

namespace {

const ClipRetryPauses::Clock::time_point kStart = ClipRetryPauses::Clock::time_point() + std::chrono::hours(24);
constexpr milliseconds kFirst{60000};

// A clip that keeps failing waits twice as long each time, an hour at most;
// its shot is due when its last paused clip is.
TEST(ClipRetryPausesTest, PauseDoublesUpToAnHour)
{
    ClipRetryPauses pauses;
    EXPECT_EQ(ClipRetryPauses::Clock::time_point(), pauses.DueAt(1));
    const milliseconds expected[] = {kFirst, 2 * kFirst, 4 * kFirst, 8 * kFirst, 16 * kFirst, 32 * kFirst,
                                     ClipRetryPauses::kLongest, ClipRetryPauses::kLongest};
    for (const milliseconds pause : expected)
    {
        pauses.Failed(1, 10, kStart, kFirst);
        EXPECT_EQ(kStart + pause, pauses.DueAt(1));
    }
    pauses.Failed(1, 11, kStart, kFirst);
    EXPECT_EQ(kStart + ClipRetryPauses::kLongest, pauses.DueAt(1)) << "the later pause holds";
    EXPECT_EQ(ClipRetryPauses::Clock::time_point(), pauses.DueAt(2)) << "another shot";
}

// A success clears that clip alone; a new request of the shot clears all of its clips.
TEST(ClipRetryPausesTest, SuccessAndNewRequestClear)
{
    ClipRetryPauses pauses;
    pauses.Failed(1, 10, kStart, kFirst);
    pauses.Failed(1, 10, kStart, kFirst);
    pauses.Failed(1, 11, kStart, kFirst);
    pauses.Failed(2, 20, kStart, kFirst);
    pauses.Succeeded(10);
    EXPECT_EQ(kStart + kFirst, pauses.DueAt(1));
    pauses.Failed(1, 10, kStart, kFirst);
    EXPECT_EQ(kStart + kFirst, pauses.DueAt(1)) << "a clip that failed after a success starts over";

    pauses.ClearShot(1);
    EXPECT_EQ(ClipRetryPauses::Clock::time_point(), pauses.DueAt(1));
    EXPECT_EQ(kStart + kFirst, pauses.DueAt(2));
}

} // namespace
