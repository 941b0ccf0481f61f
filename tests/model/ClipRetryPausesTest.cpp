#include <gtest/gtest.h>

#include <vector>

#include "Service/Download/ClipRetryPauses.h"

using Trellick::Model::Service::ClipRetryPauses;
using std::chrono::milliseconds;

namespace {

const ClipRetryPauses::Clock::time_point kStart = ClipRetryPauses::Clock::time_point() + std::chrono::hours(24);
constexpr milliseconds kFirst{60000};

// A clip that keeps failing with its file no further waits twice as long each time, an hour at most;
// its shot is due when its last paused clip is.
TEST(ClipRetryPausesTest, PauseDoublesUpToAnHour)
{
    ClipRetryPauses pauses;
    EXPECT_EQ(ClipRetryPauses::Clock::time_point(), pauses.DueAt(1));
    const milliseconds expected[] = {kFirst, 2 * kFirst, 4 * kFirst, 8 * kFirst, 16 * kFirst, 32 * kFirst,
                                     ClipRetryPauses::kLongest, ClipRetryPauses::kLongest};
    for (const milliseconds pause : expected)
    {
        pauses.Failed(1, 10, kStart, kFirst, 0);
        EXPECT_EQ(kStart + pause, pauses.DueAt(1));
    }
    pauses.Failed(1, 11, kStart, kFirst, 0);
    EXPECT_EQ(kStart + ClipRetryPauses::kLongest, pauses.DueAt(1)) << "the later pause holds";
    EXPECT_EQ(ClipRetryPauses::Clock::time_point(), pauses.DueAt(2)) << "another shot";
}

// A success clears that clip alone; a new request of the shot clears all of its clips.
TEST(ClipRetryPausesTest, SuccessAndNewRequestClear)
{
    ClipRetryPauses pauses;
    pauses.Failed(1, 10, kStart, kFirst, 0);
    pauses.Failed(1, 10, kStart, kFirst, 0);
    pauses.Failed(1, 11, kStart, kFirst, 0);
    pauses.Failed(2, 20, kStart, kFirst, 0);
    pauses.Succeeded(10);
    EXPECT_EQ(kStart + kFirst, pauses.DueAt(1));
    pauses.Failed(1, 10, kStart, kFirst, 0);
    EXPECT_EQ(kStart + kFirst, pauses.DueAt(1)) << "a clip that failed after a success starts over";

    pauses.ClearShot(1);
    EXPECT_EQ(ClipRetryPauses::Clock::time_point(), pauses.DueAt(1));
    EXPECT_EQ(kStart + kFirst, pauses.DueAt(2));
}

// A failure that brought the clip's file further than five attempts without
// progress can (five times 16 KiB: 80 KiB) keeps the pause as it was; any
// other doubles it. A link that cuts every answer at 200 KiB brings five
// times that per transfer, and keeps the pause.
struct FurtherCase
{
    const char* name;
    std::vector<long long> reached;       // the bytes on disk at each failure in turn
    std::vector<milliseconds> pauses;     // the pause after each
};

TEST(ClipRetryPausesTest, AFailureThatGotFurtherThanNoProgressCanDoesNotLengthenThePause)
{
    constexpr long long kFloor = 5 * 16 * 1024;
    constexpr long long kCutLink = 5 * 200 * 1024;
    const FurtherCase cases[] = {
        {"each 80 KiB further", {0, kFloor, 2 * kFloor, 3 * kFloor}, {kFirst, kFirst, kFirst, kFirst}},
        {"each a byte short of it", {0, kFloor - 1, 2 * kFloor - 2}, {kFirst, 2 * kFirst, 4 * kFirst}},
        {"counted from the failure before", {0, kFloor / 2, kFloor * 3 / 2, kFloor * 8 / 5},
         {kFirst, 2 * kFirst, 2 * kFirst, 4 * kFirst}},
        {"a file begun again", {5 * kFloor, 0, kFloor}, {kFirst, 2 * kFirst, 2 * kFirst}},
        {"a link that cuts every answer at 200 KiB", {kCutLink, 2 * kCutLink, 3 * kCutLink, 4 * kCutLink},
         {kFirst, kFirst, kFirst, kFirst}},
    };
    for (const FurtherCase& c : cases)
    {
        ClipRetryPauses pauses;
        for (size_t i = 0; i < c.reached.size(); ++i)
        {
            pauses.Failed(1, 10, kStart, kFirst, c.reached[i]);
            EXPECT_EQ(kStart + c.pauses[i], pauses.DueAt(1)) << c.name << ", failure " << i + 1;
        }
    }
}

// A clip put back after a failed combine waits the first pause doubled with
// each put-back in a row before it, an hour at most.
TEST(ClipRetryPausesTest, PutBackPauseDoublesWithEachPutBackInARow)
{
    const struct
    {
        int inARow;
        milliseconds pause;
    } cases[] = {{1, kFirst}, {2, 2 * kFirst}, {3, 4 * kFirst}, {7, std::chrono::hours(1)}};
    for (const auto& c : cases)
    {
        ClipRetryPauses pauses;
        pauses.PutBack(1, 10, kStart, kFirst, c.inARow);
        EXPECT_EQ(kStart + c.pause, pauses.DueAt(1)) << c.inARow << " in a row";
        pauses.ClearShot(1);
        EXPECT_EQ(ClipRetryPauses::Clock::time_point(), pauses.DueAt(1)) << "a new request of the shot ends it";
    }
}

} // namespace
