// The pause of clip starts while the download folder takes no files: one
// report however many clips fail on it, and every shot they belonged to
// asked for again once it takes files.

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "Service/Download/FolderPause.h"
#include "Trellick/Model/ModelResult.h"

namespace {

using Trellick::Model::Service::FolderPause;

struct Failure
{
    long long shotId;
    HRESULT result;
    bool reported; // the failure that begins the pause
};

TEST(FolderPauseTest, OnlyTheFirstFailureIsReportedAndEveryShotComesBackOnce)
{
    const std::vector<Failure> failures = {
        {1, MODEL_E_NO_SAVE_DIRECTORY, true},
        {1, MODEL_E_NO_SAVE_DIRECTORY, false},
        {2, MODEL_E_INVALID_DIRECTORY, false},
        {3, MODEL_E_NO_SAVE_DIRECTORY, false},
    };
    FolderPause pause;
    const auto start = FolderPause::Clock::now();
    EXPECT_FALSE(pause.IsPaused());
    for (const Failure& failure : failures)
    {
        EXPECT_EQ(failure.reported, pause.Pause(failure.shotId, failure.result, start)) << failure.shotId;
        EXPECT_TRUE(pause.IsPaused());
    }
    // Later failures do not move the time of the last look.
    EXPECT_EQ(start, pause.LastCheck());

    EXPECT_EQ((std::set<long long>{1, 2, 3}), pause.Resume());
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_TRUE(pause.Resume().empty());

    // A failure after the folder came back begins a new pause, reported again.
    EXPECT_TRUE(pause.Pause(4, MODEL_E_INVALID_DIRECTORY, start));
    pause.Reset();
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_TRUE(pause.Resume().empty());
}

} // namespace
