/*
 * Tests the pool of clip downloaders behind the service thread: how many are made, how queued
 * clips are given to them, and when the thread may sleep. Scripts take the place of transfers; in
 * several tests m_gate holds a clip in progress while m_runs counts the runs, so a steady state
 * can be checked before the gate opens. WaitForCycles counts the progress events of a running
 * clip, so it has to be called while one is held.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DownloadDispatchFixture.h"
#include "ThreadWakeups.h"

using namespace DownloadManagerTesting;

namespace {

// 0 and -3 are raised to one downloader, since a pool of none could not serve a request. Each case
// gets its own manager, so the recorded names belong to that case alone.
TEST_F(DownloadDispatchTest, PoolHasTheConfiguredCountAtLeastOne)
{
    const struct
    {
        int parallel;
        std::vector<std::string> names;
    } cases[] = {{0, {"ProxyClipDownloader(1)"}},
                 {-3, {"ProxyClipDownloader(1)"}},
                 {3, {"ProxyClipDownloader(1)", "ProxyClipDownloader(2)", "ProxyClipDownloader(3)"}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.parallel);
        auto* pManager = new TestableDownloadManager();
        ComPtr<IProxyDownloadManager> manager;
        // The reference taken here keeps the object alive; pManager is a plain pointer to the same
        // object and is valid only as long as that reference is held.
        ASSERT_EQ(S_OK, pManager->NonDelegatingQueryInterface(IID_IProxyDownloadManager,
                                                              reinterpret_cast<void**>(&manager)));
        pManager->SetScript([](ScriptedClipDownloader&) { return S_OK; });
        ASSERT_EQ(S_OK, pManager->SetRepository(m_repository));
        ASSERT_EQ(S_OK, manager->SetCredential({SimulatedService::User(), SimulatedService::Password()}));
        ASSERT_EQ(S_OK, manager->SetDownloadSettings(Settings(m_url, c.parallel)));
        ASSERT_EQ(S_OK, manager->Start());
        // Waiting for at least the expected count lets a pool that is too large through to the
        // comparison after Stop, where the surplus names would show.
        ASSERT_TRUE(WaitFor([&] { return pManager->CreatedNames().size() >= c.names.size(); }));
        ASSERT_EQ(S_OK, manager->Stop(-1));
        EXPECT_EQ(c.names, pManager->CreatedNames());
    }
}

TEST_F(DownloadDispatchTest, AtMostTheParallelCountRunsAndDownloadersAreReused)
{
    m_pManager->SetScript(GatedDownload());
    Configure(m_url, 2);
    const long long shotId = AddShotRow(90001, 5);
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(90001, true, true));

    ASSERT_TRUE(WaitFor([&] { return m_runs.Running() == 2; }));
    // Two of the five clips run, so three are left. Further cycles give the thread the chance to
    // start one too many before the counts are read again.
    ASSERT_TRUE(WaitForCycles(3));
    EXPECT_EQ(2, m_runs.Running());
    EXPECT_EQ(3, m_pManager->Queues().clips.GetCount()); // the rest wait for an idle downloader
    EXPECT_EQ(ShotStatus::Downloading, Shot(shotId)->Status());

    m_gate.Open();
    ASSERT_TRUE(m_listener.WaitForStatus(90001, DownloadStatus::Downloaded));
    EXPECT_EQ(2, m_runs.MaxRunning());
    for (const auto& clip : Clips(shotId))
    {
        EXPECT_EQ(1, m_runs.Runs(clip->Id()));
        EXPECT_EQ(ClipStatus::Downloaded, clip->Status());
    }
    EXPECT_EQ(ShotStatus::Downloaded, Shot(shotId)->Status());
    EXPECT_EQ(1, CountRows("DownloadShot"));
    EXPECT_EQ(2u, m_pManager->CreatedNames().size());
    EXPECT_EQ((std::vector<DownloadStatus>{DownloadStatus::Requesting, DownloadStatus::Requested,
                                           DownloadStatus::Downloading, DownloadStatus::Downloaded}),
              m_listener.StatusesOf(90001));
}

TEST_F(DownloadDispatchTest, ForcedRequestWaitsForTheClipsStillDownloading)
{
    m_pManager->SetScript(GatedDownload());
    Configure(m_url, 2);
    const long long shotId = AddShotRow(90009, 1);
    const long long clipId = Clips(shotId)[0]->Id();
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(90009, true, false));
    ASSERT_TRUE(WaitFor([&] { return m_runs.Running() == 1; }));

    // The forced request resets the rows while the clip is being written.
    ASSERT_EQ(S_OK, m_manager->DownloadShot(90009, false, true));
    ASSERT_TRUE(WaitForCycles(5));
    EXPECT_EQ(1, m_runs.Runs(clipId)); // an idle downloader was there, but the clip is held
    // The forced request has not been expanded yet: it stays in the shot queue until the running
    // clip has ended.
    EXPECT_EQ(1, m_pManager->Queues().shots.GetCount());

    m_gate.Open();
    // The gate stays open, so the second run passes straight through. Both conditions are needed,
    // as the run count rises when a run begins and not when it ends.
    ASSERT_TRUE(WaitFor([&] { return m_runs.Runs(clipId) == 2 && m_runs.Running() == 0; }));
    ASSERT_TRUE(m_listener.WaitForStatus(90009, DownloadStatus::Downloaded));
    EXPECT_FALSE(m_runs.SameClipTwice());
    EXPECT_EQ(ShotStatus::Downloaded, Shot(shotId)->Status());
    std::vector<bool> downloadedResume;
    for (const StatusEvent& event : m_listener.Statuses())
    {
        if (event.status == DownloadStatus::Downloaded)
            downloadedResume.push_back(event.resume);
    }
    EXPECT_EQ(std::vector<bool>{false}, downloadedResume); // completed once, by the forced request
}

TEST_F(DownloadDispatchTest, TwoRequestsForOneClipNeverRunAtOnce)
{
    m_pManager->SetScript(GatedDownload());
    // Three downloaders for one clip leave two idle, so a lack of downloaders cannot be what keeps
    // the second run back.
    Configure(m_url, 3);
    const long long shotId = AddShotRow(90010, 1);
    const long long clipId = Clips(shotId)[0]->Id();
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(90010, true, false));
    ASSERT_TRUE(WaitFor([&] { return m_runs.Running() == 1; }));
    // Equal but for the resume flag: it reaches the clip queue beside the running one.
    m_pManager->Queues().clips.AddRequest({shotId, clipId, false}, false);
    ASSERT_TRUE(WaitForCycles(3));
    EXPECT_EQ(1, m_runs.Runs(clipId));
    m_gate.Open();
    ASSERT_TRUE(WaitFor([&] { return m_runs.Runs(clipId) == 2 && m_runs.Running() == 0; }));
    EXPECT_FALSE(m_runs.SameClipTwice());
}

TEST_F(DownloadDispatchTest, SuspendedShotsClipsAreDroppedOnePerCycle)
{
    m_pManager->SetScript([this](ScriptedClipDownloader& downloader) {
        if (!downloader.Identify())
            return MODEL_E_NOT_FOUND;
        m_runs.Begin(downloader.GetRequestedClipId());
        m_runs.End(downloader.GetRequestedClipId());
        downloader.MarkDownloaded(10);
        return S_OK;
    });
    Configure(m_url, 2);
    const long long suspended = AddShotRow(90011, 3);
    Suspend(suspended);
    const long long other = AddShotRow(90012, 1);
    ASSERT_EQ(S_OK, m_manager->Start());
    // The requests go straight into the clip queue, so the suspension is met when a clip is taken
    // out, not when its shot is requested. The three suspended clips are added ahead of the other
    // shot's clip, whose run shows that they have been dealt with.
    for (const auto& clip : Clips(suspended))
        m_pManager->Queues().clips.AddRequest({suspended, clip->Id(), true}, false);
    m_pManager->Queues().clips.AddRequest({other, Clips(other)[0]->Id(), true}, false);

    ASSERT_TRUE(WaitFor([&] { return m_runs.Runs(Clips(other)[0]->Id()) == 1; }));
    int dropped = 0;
    for (const auto& line : m_pLog->Lines())
        dropped += line.message.find("Clip download has been suspended.") != std::string::npos ? 1 : 0;
    EXPECT_EQ(3, dropped);
    for (const auto& clip : Clips(suspended))
        EXPECT_EQ(0, m_runs.Runs(clip->Id()));
}

// With nothing to start the service thread sleeps (cycles of 100 ms would
// wake it twenty times in two seconds), also while a shot waits for its
// clips (looked at once per check interval, a second here); a request wakes it.
TEST_F(DownloadDispatchTest, WithNothingToStartTheLoopSleepsUntilARequestComes)
{
    m_pManager->SetScript([](ScriptedClipDownloader& downloader) {
        if (!downloader.Identify())
            return MODEL_E_NOT_FOUND;
        downloader.MarkDownloaded(1000);
        return S_OK;
    });
    Configure(m_url, 1);
    // Unpublished, so the shot stays parked after its clip is downloaded and the second
    // measurement has a waiting shot.
    const long long shotId = AddShotRow(90030, 1, false);
    ASSERT_EQ(S_OK, m_manager->Start());
    long long wakeups = ThreadWakeups::Over("DownloadManager", std::chrono::seconds(2));
    // A thread that is not found gives a negative count, which would pass the upper limit below
    // unnoticed.
    EXPECT_GE(wakeups, 0) << "no service thread of that name";
    EXPECT_LE(wakeups, 6) << "nothing requested";

    ASSERT_EQ(S_OK, m_manager->DownloadShot(90030, true, false));
    // Both conditions have to hold before measuring, or the wakeups of the download itself would
    // be counted.
    ASSERT_TRUE(WaitFor([&] {
        return Clips(shotId)[0]->Status() == ClipStatus::Downloaded && m_pManager->Queues().waitingClips.GetCount() == 1;
    }));
    wakeups = ThreadWakeups::Over("DownloadManager", std::chrono::seconds(2));
    EXPECT_LE(wakeups, 6) << "a shot waiting for clips";

    // Publishing changes only the row, with no new request: the service must still find the change
    // and complete the shot.
    auto shot = Shot(shotId);
    shot->SetPublished(true);
    ASSERT_EQ(S_OK, m_repository->UpdateShot(shotId, shot, ProxyShotDataProperty::Published));
    ASSERT_TRUE(m_listener.WaitForStatus(90030, DownloadStatus::Downloaded));
}

} // namespace
