/*
 * Checks how a requested shot is turned into queued clips, how its progress events sum up the
 * clips, and how a shot that cannot be finished yet waits and comes back. The first two tests call
 * RequestShotDownload without starting the service, so the queues keep what the expansion put in
 * them and can be compared exactly. The later tests set a script, call Start and request the shot;
 * the service thread then drives the scripted downloader, whose reports come back as events in
 * m_listener.
 */
#include <vector>

#include <gtest/gtest.h>

#include "DownloadDispatchFixture.h"

using namespace DownloadManagerTesting;

namespace {

// Shot 90003 is requested second but has to be served first. Taking its clips 0, 1, 2 and putting
// each at the front gives 2, 1, 0, ahead of clips 0 and 1 of shot 90002, which keep their order.
TEST_F(DownloadDispatchTest, ExpansionQueuesClipsAndSendsTheStartingProgress)
{
    const long long later = AddShotRow(90002, 2);
    const long long first = AddShotRow(90003, 3);
    const auto laterClips = Clips(later);
    const auto firstClips = Clips(first);

    ASSERT_EQ(S_OK, m_pManager->RequestShotDownload(later, true, false));
    ASSERT_EQ(S_OK, m_pManager->RequestShotDownload(first, true, true));
    // A priority shot's clips go to the front one after the other.
    const std::vector<long long> expected = {firstClips[2]->Id(), firstClips[1]->Id(), firstClips[0]->Id(),
                                             laterClips[0]->Id(), laterClips[1]->Id()};
    std::vector<long long> queued;
    for (const ClipDownloadRequest& request : QueueContents(m_pManager->Queues().clips))
        queued.push_back(request.clipId);
    EXPECT_EQ(expected, queued);
    ASSERT_EQ(2u, m_listener.Progress().size());
    EXPECT_EQ(3, m_listener.Progress()[1].progress.clipCount);
    EXPECT_EQ(0.0f, m_listener.Progress()[1].progress.progress);
}

// The cases share one manager and build on each other: queue counts, parked entries and
// DownloadShot rows left by one case are part of the numbers expected in the next, so the order of
// the blocks matters.
TEST_F(DownloadDispatchTest, ExpansionOfResumedForcedUnpublishedAndCompleteShots)
{
    // Resumed: the downloaded clip is counted and not queued again.
    const long long resumed = AddShotRow(90004, 3);
    const auto clips = Clips(resumed);
    SetClip(clips[0]->Id(), ClipStatus::Downloaded, 50, 50, "original/a.MP4");
    ASSERT_EQ(S_OK, m_pManager->RequestShotDownload(resumed, true, false));
    EXPECT_EQ(2, m_pManager->Queues().clips.GetCount());
    ASSERT_EQ(1u, m_listener.Progress().size());
    EXPECT_EQ(1, m_listener.Progress()[0].progress.downloadedClipCount);
    // Progress goes by clips here: one of the three is done, which gives 1/3 before any transfer
    // has started.
    EXPECT_FLOAT_EQ(1.0f / 3.0f, m_listener.Progress()[0].progress.progress);

    // Forced: every clip goes back to the start and is queued.
    ASSERT_EQ(S_OK, m_pManager->RequestShotDownload(resumed, false, false));
    // The 2 resumed requests are still queued and 3 forced ones join them, 2 + 3 = 5. Requests for
    // the same clip do not merge when their resume flags differ.
    EXPECT_EQ(5, m_pManager->Queues().clips.GetCount());
    for (const auto& clip : Clips(resumed))
    {
        EXPECT_EQ(ClipStatus::None, clip->Status());
        EXPECT_EQ(0, clip->DownloadSize());
        EXPECT_EQ(0, clip->ContentSize());
    }

    // Unpublished: parked with its clip count.
    const long long unpublished = AddShotRow(90005, 2, false);
    ASSERT_EQ(S_OK, m_pManager->RequestShotDownload(unpublished, true, false));
    const auto parked = QueueContents(m_pManager->Queues().waitingClips);
    ASSERT_EQ(1u, parked.size());
    EXPECT_EQ(unpublished, parked[0].key);
    EXPECT_EQ(2, parked[0].clipCount);

    // Complete and published: nothing to expand, no progress event; a shot
    // left unfinished after its last clip (the program ended in between) is
    // completed and reaches the download list.
    InjectWebService(m_url);
    const long long complete = AddShotRow(90006, 1, true, ShotStatus::Downloading);
    SetClip(Clips(complete)[0]->Id(), ClipStatus::Downloaded, 10, 10);
    const size_t events = m_listener.Progress().size();
    EXPECT_EQ(S_FALSE, m_pManager->RequestShotDownload(complete, true, false));
    EXPECT_EQ(events, m_listener.Progress().size());
    EXPECT_EQ(ShotStatus::Downloaded, Shot(complete)->Status());
    EXPECT_EQ(1, CountRows("DownloadShot"));
    EXPECT_EQ(MODEL_E_NOT_FOUND, m_pManager->RequestShotDownload(123456, true, false));

    // Published without any clip: nothing to download and nothing complete;
    // it waits for its clips, without a progress event.
    const long long clipless = AddShotRow(90007, 0, true, ShotStatus::Requested);
    const size_t before = m_listener.Progress().size();
    EXPECT_EQ(S_OK, m_pManager->RequestShotDownload(clipless, true, false));
    EXPECT_EQ(before, m_listener.Progress().size());
    EXPECT_EQ(ShotStatus::Requested, Shot(clipless)->Status());
    EXPECT_EQ(1, CountRows("DownloadShot"));
    const auto waiting = QueueContents(m_pManager->Queues().waitingClips);
    // The unpublished shot is still parked at index 0, which puts this one at index 1 with a clip
    // count of 0.
    ASSERT_EQ(2u, waiting.size());
    EXPECT_EQ(clipless, waiting[1].key);
    EXPECT_EQ(0, waiting[1].clipCount);
}

// One clip is downloaded, one is held halfway by the script and the third waits, because the
// service is configured for a single downloader. The shot's events have to combine all three.
TEST_F(DownloadDispatchTest, ProgressEventsAggregateTheRunningClips)
{
    m_pManager->SetScript([this](ScriptedClipDownloader& downloader) {
        if (!downloader.Identify())
            return MODEL_E_NOT_FOUND;
        downloader.Report({0.5f, 80000000, 40000000, 40000000, 1000000, 20});
        // Holding the clip here keeps it running while the service sends events. A stop request
        // also ends the wait, so that a stop does not hang on a closed gate.
        m_gate.WaitUnless([&] { return downloader.StopRequested(); });
        return S_FALSE;
    });
    Configure(m_url, 1);
    const long long shotId = AddShotRow(90007, 3);
    SetClip(Clips(shotId)[0]->Id(), ClipStatus::Downloaded, 50000000, 50000000, "original/a.MP4");
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(90007, true, false));

    ASSERT_TRUE(WaitFor([&] {
        for (const ProgressEvent& event : m_listener.Progress())
        {
            if (event.shotId == shotId && event.progress.bytesPerSecond == 4000000)
                return true;
        }
        return false;
    }));
    for (const ProgressEvent& event : m_listener.Progress())
    {
        if (event.progress.bytesPerSecond != 4000000)
            continue;
        EXPECT_EQ(90007, event.shotNumber);
        EXPECT_EQ(3, event.progress.clipCount);
        EXPECT_EQ(1, event.progress.downloadedClipCount);
        // One whole clip, half of the second and nothing of the third make 1.5 of 3 clips, which
        // is 0.5.
        EXPECT_FLOAT_EQ(0.5f, event.progress.progress);
        EXPECT_EQ(120, event.progress.remainSeconds);
    }
    m_gate.Open();
}

// The shot passes three stages under one request: two clips are downloaded, a third is added and
// downloaded, and only publishing it lets the shot complete.
TEST_F(DownloadDispatchTest, ParkedShotReturnsWhenItGrowsAndCompletesWhenPublished)
{
    m_pManager->SetScript([](ScriptedClipDownloader& downloader) {
        if (!downloader.Identify())
            return MODEL_E_NOT_FOUND;
        downloader.MarkDownloaded(10);
        return S_OK;
    });
    Configure(m_url, 2);
    const long long shotId = AddShotRow(90008, 2, false);
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(90008, true, false));
    ASSERT_TRUE(WaitFor([&] {
        const auto clips = Clips(shotId);
        return clips[0]->Status() == ClipStatus::Downloaded && clips[1]->Status() == ClipStatus::Downloaded;
    }));
    EXPECT_NE(ShotStatus::Downloaded, Shot(shotId)->Status()); // not published yet

    // The new row takes the shot from 2 clips to 3. No second DownloadShot follows: the service
    // has to notice the growth on its own.
    const long long third = AddClipRow(shotId, 90008, 2);
    ASSERT_TRUE(WaitFor([&] {
        ComPtr<IProxyClipData> clip;
        return m_repository->GetClip(third, &clip) == S_OK && clip->Status() == ClipStatus::Downloaded;
    }));
    EXPECT_NE(ShotStatus::Downloaded, Shot(shotId)->Status());

    auto shot = Shot(shotId);
    shot->SetPublished(true);
    ASSERT_EQ(S_OK, m_repository->UpdateShot(shotId, shot, ProxyShotDataProperty::Published));
    ASSERT_TRUE(m_listener.WaitForStatus(90008, DownloadStatus::Downloaded));
    EXPECT_EQ(ShotStatus::Downloaded, Shot(shotId)->Status());
    EXPECT_TRUE(WaitFor([&] { return m_pManager->Queues().waitingClips.GetCount() == 0; }));
}

// A published shot without clips waits for them, and is downloaded and
// completed once the walk has registered one.
TEST_F(DownloadDispatchTest, ShotWithoutClipsWaitsForThem)
{
    m_pManager->SetScript([](ScriptedClipDownloader& downloader) {
        if (!downloader.Identify())
            return MODEL_E_NOT_FOUND;
        downloader.MarkDownloaded(10);
        return S_OK;
    });
    Configure(m_url, 2);
    InjectWebService(m_url);
    const long long shotId = AddShotRow(90009, 0, true);
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(90009, true, false));
    // The log line marks the point where the service has looked at the shot. Before it, a
    // Requested status would not show that the shot was held back for lack of clips.
    ASSERT_TRUE(WaitFor([&] { return LogHas("Shot has no clips; it waits for them. : Shot="); }));
    EXPECT_EQ(ShotStatus::Requested, Shot(shotId)->Status());
    EXPECT_EQ(1, m_pManager->Queues().waitingClips.GetCount());

    const long long clip = AddClipRow(shotId, 90009, 0);
    ASSERT_TRUE(m_listener.WaitForStatus(90009, DownloadStatus::Downloaded));
    ComPtr<IProxyClipData> row;
    ASSERT_EQ(S_OK, m_repository->GetClip(clip, &row));
    EXPECT_EQ(ClipStatus::Downloaded, row->Status());
    EXPECT_EQ(ShotStatus::Downloaded, Shot(shotId)->Status());
}

// While no clip of a shot transfers (one is downloaded, the other failed and
// waits to be tried again) the shot's row shows no speed: the last progress
// event says 0, not the speed its clips had before they ended.
TEST_F(DownloadDispatchTest, AShotOfWhichNoClipTransfersShowsNoSpeed)
{
    // The failed clip is not tried again while the test looks.
    ProxyDownloadSettings settings = Settings(m_url, 1);
    settings.updateIntervalSec = 60;
    ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
    const long long shotId = AddShotRow(90060, 2);
    const long long failing = Clips(shotId)[1]->Id();
    constexpr long long kSpeed = 16000000;
    // Gives the shot's latest event, or a zeroed one when none has come. A speed of 0 from here
    // therefore means something only after a speed above 0 has been seen, which the script waits
    // for.
    auto lastEvent = [&] {
        ProxyDownloadProgress last{};
        for (const ProgressEvent& event : m_listener.Progress())
        {
            if (event.shotId == shotId)
                last = event.progress;
        }
        return last;
    };
    m_pManager->SetScript([&](ScriptedClipDownloader& downloader) {
        if (!downloader.Identify())
            return MODEL_E_NOT_FOUND;
        downloader.Report({0.5f, 80000000, 40000000, 40000000, kSpeed, 5});
        // The row has shown the clip's speed before the clip ends.
        if (!WaitFor([&] { return downloader.StopRequested() || lastEvent().bytesPerSecond > 0; }) ||
            downloader.StopRequested())
            return S_FALSE;
        if (downloader.GetRequestedClipId() == failing)
            return E_FAIL;
        downloader.MarkDownloaded(80000000);
        // A finished download keeps the speed it had last.
        downloader.Report({1.0f, 80000000, 80000000, 80000000, kSpeed, 0});
        return S_OK;
    });
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(90060, true, false));
    ASSERT_TRUE(WaitFor([&] { return m_pManager->Queues().waitingClips.GetCount() == 1; }));
    // Five seconds is far less than the 60 second interval, so the speed has to drop without the
    // failed clip being tried again.
    EXPECT_TRUE(WaitFor([&] { return lastEvent().bytesPerSecond == 0; }, std::chrono::seconds(5)))
        << "the row keeps a speed of " << lastEvent().bytesPerSecond;
    EXPECT_EQ(1, lastEvent().downloadedClipCount);
    EXPECT_EQ(0, lastEvent().remainSeconds);
    // Stopped here because the script captures locals of this test by reference and must not run
    // once they are gone.
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
}

} // namespace
