#include <climits>

#include <gtest/gtest.h>

#include "Service/Download/ShotProgress.h"

using Trellick::Model::Service::ProxyDownloadProgress;
using Trellick::Model::Service::ShotProgress;

namespace {

TEST(DownloadProgressAggregation, ExampleAndAllIdleShot)
{
    ShotProgress::ClipMap clips;
    clips[11] = {1.0f, 50000000, 50000000, 0, 1, 0};
    clips[12] = {0.5f, 80000000, 40000000, 40000000, 1000000, 20};
    clips[13] = {0.0f, 0, 0, 0, -1, -1};
    const ProxyDownloadProgress example = ShotProgress::Aggregate(clips, {12});
    EXPECT_EQ(3, example.clipCount);
    EXPECT_EQ(1, example.downloadedClipCount);
    EXPECT_FLOAT_EQ(0.5f, example.progress);
    EXPECT_EQ(4000000, example.bytesPerSecond);
    EXPECT_EQ(120, example.remainSeconds);

    ShotProgress::ClipMap idle;
    idle[1] = {0.0f, 0, 0, 0, 300, 7};
    idle[2] = {0.0f, 0, 0, 0, -1, 5};
    const ProxyDownloadProgress starting = ShotProgress::Aggregate(idle, {1, 2});
    EXPECT_EQ(0, starting.downloadedClipCount);
    EXPECT_EQ(300 * 8, starting.bytesPerSecond); // plain sums, negatives as 0
    EXPECT_EQ(12, starting.remainSeconds);

    ShotProgress::ClipMap huge;
    huge[1] = {0.5f, 1, 1, 1, 1, 2000000000};
    huge[2] = {0.5f, 1, 1, 1, 1, 2000000000};
    EXPECT_EQ(INT_MAX, ShotProgress::Aggregate(huge, {1, 2}).remainSeconds);
}

// A clip that ended (downloaded, or failed and waiting to be tried again)
// keeps its share but not the speed and time it reported last: while no clip
// of the shot transfers, the shot shows no speed.
TEST(DownloadProgressAggregation, OnlyTransferringClipsBringSpeedAndTime)
{
    ShotProgress::ClipMap clips;
    clips[11] = {1.0f, 80000000, 80000000, 80000000, 16000000, 0};
    clips[12] = {0.5f, 80000000, 40000000, 40000000, 16000000, 30};
    const ProxyDownloadProgress stalled = ShotProgress::Aggregate(clips, {});
    EXPECT_EQ(1, stalled.downloadedClipCount);
    EXPECT_FLOAT_EQ(0.75f, stalled.progress);
    EXPECT_EQ(0, stalled.bytesPerSecond);
    EXPECT_EQ(0, stalled.remainSeconds);

    const ProxyDownloadProgress resumed = ShotProgress::Aggregate(clips, {12});
    EXPECT_EQ(16000000 / 2 * 8, resumed.bytesPerSecond);
    EXPECT_EQ(30, resumed.remainSeconds);
}

} // namespace
