/*
 * Checks that the shot, filter and settings records, when created with empty braces, start with
 * zero numbers, empty strings and lists, and the None values of their enums.
 */
#include <gtest/gtest.h>

#include "Record/ShotFilterSettings.h"
#include "Record/ShotInfo.h"
#include "Settings/AppSettings.h"

namespace {

// The list refresh starts from a value-initialised row and sets only what it knows.
TEST(ShotRecordTest, ValueInitialisedRecordsAreZeroAndEmpty)
{
    const Trellick::ShotInfo shot{};
    EXPECT_EQ(shot.ShotID, 0);
    EXPECT_EQ(shot.Progress, 0.0f);
    EXPECT_EQ(shot.Status, Trellick::ShotStatus::None);
    EXPECT_TRUE(shot.GlobalClipID.empty());
    EXPECT_TRUE(shot.Metadata.StreamURL.empty());
    EXPECT_EQ(shot.Metadata.SceneNum, 0u);
    EXPECT_TRUE(shot.DownloadedClipFiles.empty());

    const Trellick::ShotFilterSettings filter{};
    EXPECT_EQ(filter.StartDate.year, 0);
    EXPECT_EQ(filter.EndDate.day, 0);
    EXPECT_EQ(filter.SortItem, Trellick::ShotSortItem::None);

    const Trellick::AppSettings settings{};
    EXPECT_EQ(settings.AutoDownloadStartDate.year, 0);
    // Compared as a number, so the check holds whichever format has the value zero.
    EXPECT_EQ(static_cast<int>(settings.TranscodeType), 0);
}

} // namespace
