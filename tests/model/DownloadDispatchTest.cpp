/*
 * Drives a download manager with scripted clip downloaders and checks which clips it starts, how
 * many run at once, and what it queues, stores and announces when they end. Some tests go through
 * the service thread with Configure, Start and DownloadShot and then poll with WaitFor; others
 * call RequestShotDownload or HandleClipResult directly, so that queues and events can be compared
 * without a running service. A script decides how a clip ends by what it marks and returns, and a
 * gate can hold it in the middle of the download. Scripts run beside the test body, so the values
 * both use are kept under a mutex. The test reads results from the listener's events, the
 * repository rows, the queues and the log.
 */
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include <gtest/gtest.h>

#include "DownloadManagerFixture.h"
#include "ThreadWakeups.h"

using namespace DownloadManagerTesting;

namespace {

// Counts the runs of a scripted download and how many run at once, overall
// and per clip.
class RunCounter
{
public:
    // A script calls this once it knows its clip. Each Begin needs one End: without it Running
    // stays too high and the clip's next run counts as an overlap.
    void Begin(long long clipId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_running;
        // Taken under the same lock as the increment, so the peak also holds overlaps too short
        // for a test that polls Running to see.
        m_maxRunning = std::max(m_maxRunning, m_running);
        ++m_runs[clipId];
        // Goes above 1 if the clip begins again before its End. The flag is not reset afterwards,
        // so an overlap can still be seen when both runs are over.
        if (++m_runningPerClip[clipId] > 1)
            m_sameClipTwice = true;
    }
    // Lowers the two running counts and leaves m_runs, m_maxRunning and the overlap flag alone, as
    // tests read those after the downloads have ended.
    void End(long long clipId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_running;
        --m_runningPerClip[clipId];
    }
    int Running()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_running;
    }
    int MaxRunning()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_maxRunning;
    }
    int Runs(long long clipId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // For a clip that has not run, operator[] adds an entry of 0 and returns it. The lookup
        // can therefore change the map and needs the lock as much as the writers do.
        return m_runs[clipId];
    }
    bool SameClipTwice()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sameClipTwice;
    }

private:
    std::mutex m_mutex;
    int m_running = 0;
    int m_maxRunning = 0;
    bool m_sameClipTwice = false;
    // Starts per clip, which only grow; m_runningPerClip goes back to 0 when the clip's runs have
    // ended.
    std::map<long long, int> m_runs;
    std::map<long long, int> m_runningPerClip;
};

class DownloadDispatchTest : public DownloadManagerFixture
{
protected:
    void SetUp() override
    {
        DownloadManagerFixture::SetUp();
        m_url = SimulatedService::Url();
    }

    // A download that waits at the gate, then records the clip as downloaded.
    ClipScript GatedDownload()
    {
        // The script captures the test object to reach the gate and the counter, so it must not
        // run after the test object is gone.
        return [this](ScriptedClipDownloader& downloader) {
            if (!downloader.Identify())
                return MODEL_E_NOT_FOUND;
            // The clip id is read after Identify has succeeded; when it fails the script leaves
            // before Begin, so no End is owed.
            const long long clipId = downloader.GetRequestedClipId();
            m_runs.Begin(clipId);
            // The stop request is a second way out of the wait. Without it a service that is
            // stopped while the gate is closed would have a script that does not return.
            m_gate.WaitUnless([&] { return downloader.StopRequested(); });
            if (downloader.StopRequested())
            {
                // This early way out needs its own End, or the stopped clip would be counted as
                // running from then on.
                m_runs.End(clipId);
                return S_FALSE;
            }
            // Marked before End, so a test that has seen Running() fall to 0 can rely on the clip
            // having been marked already.
            downloader.MarkDownloaded(1000);
            m_runs.End(clipId);
            return S_OK;
        };
    }

    // Waits until the service thread has run at least cycles more cycles
    // while a clip downloads (it sends a progress event in each).
    bool WaitForCycles(size_t cycles)
    {
        // The count is read before the wait, so earlier events do not help to reach the goal: with
        // 7 events seen and cycles at 3, it waits for the tenth.
        const size_t seen = m_listener.Progress().size();
        return WaitForProgressCount(seen + cycles);
    }
    bool WaitForProgressCount(size_t count)
    {
        // Compares with >= because several events can arrive between two looks at the list, and an
        // exact count could be missed.
        return WaitFor([&] { return m_listener.Progress().size() >= count; });
    }


    // A clip of a new one-clip shot that ended with result, handled in a
    // cycle or when the service stops.
    void FinishClip(int number, HRESULT result, bool atStop)
    {
        // Goes round the queues and the service thread: the downloader is made, run and handed
        // over here, so the caller is free to pair each result with either value of atStop. A
        // number used once keeps the events that StatusesOf returns for it apart from those of
        // other clips.
        const long long shotId = AddShotRow(number, 1);
        const long long clipId = Clips(shotId)[0]->Id();
        const auto downloader = m_pManager->MakeClipDownloader<ScriptedClipDownloader>(
            "ProxyClipDownloader(1)", [&](ScriptedClipDownloader& d) {
                d.Identify();
                return result;
            });
        downloader->SetRequest(clipId, "", true);
        // A failing ASSERT leaves just this helper; the calling test goes on with its next line.
        ASSERT_EQ(S_OK, downloader->Start());
        // The script must have returned before its result can be handled. It also reads result by
        // reference from this call, which is one more reason to wait here.
        ASSERT_TRUE(WaitFor([&] { return downloader->IsFinished(); }));
        m_pManager->HandleClipResult(*downloader, {shotId, clipId, true}, atStop);
    }

    // Closed until a test calls Open. One Open is enough for the scripts waiting now and for those
    // that reach the gate later, such as the second run of a clip.
    TestGate m_gate;
    // Filled by the scripts that call Begin and End; with a script that does not, its counts stay
    // at 0.
    RunCounter m_runs;
};

TEST_F(DownloadDispatchTest, PoolHasTheConfiguredCountAtLeastOne)
{
    // Counts below 1 still give one downloader, so 0 and -3 expect the same single name. With 3
    // the names are numbered from 1 in the order of creation.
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
        // Each case gets a manager of its own. The raw pointer reaches the methods that are not in
        // the interface; the ComPtr holds the reference, so there is no delete and pManager must
        // not be used after manager goes out of scope.
        auto* pManager = new TestableDownloadManager();
        ComPtr<IProxyDownloadManager> manager;
        ASSERT_EQ(S_OK, pManager->NonDelegatingQueryInterface(IID_IProxyDownloadManager,
                                                              reinterpret_cast<void**>(&manager)));
        pManager->SetScript([](ScriptedClipDownloader&) { return S_OK; });
        ASSERT_EQ(S_OK, pManager->SetRepository(m_repository));
        ASSERT_EQ(S_OK, manager->SetCredential({SimulatedService::User(), SimulatedService::Password()}));
        ASSERT_EQ(S_OK, manager->SetDownloadSettings(Settings(m_url, c.parallel)));
        ASSERT_EQ(S_OK, manager->Start());
        // Waits for at least the expected number, as the downloaders appear some time after Start
        // returns.
        ASSERT_TRUE(WaitFor([&] { return pManager->CreatedNames().size() >= c.names.size(); }));
        ASSERT_EQ(S_OK, manager->Stop(-1));
        // Compared after Stop and for equality, so a downloader too many fails the case just as a
        // missing one does.
        EXPECT_EQ(c.names, pManager->CreatedNames());
    }
}

TEST_F(DownloadDispatchTest, AtMostTheParallelCountRunsAndDownloadersAreReused)
{
    m_pManager->SetScript(GatedDownload());
    Configure(m_url, 2);
    // Five clips for two downloaders: two stand at the closed gate and 5 - 2 = 3 stay in the clip
    // queue.
    const long long shotId = AddShotRow(90001, 5);
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(90001, true, true));

    ASSERT_TRUE(WaitFor([&] { return m_runs.Running() == 2; }));
    // Gives the manager three more cycles in which it could start a third clip; checking at once
    // would prove little.
    ASSERT_TRUE(WaitForCycles(3));
    EXPECT_EQ(2, m_runs.Running());
    EXPECT_EQ(3, m_pManager->Queues().clips.GetCount()); // the rest wait for an idle downloader
    EXPECT_EQ(ShotStatus::Downloading, Shot(shotId)->Status());

    m_gate.Open();
    ASSERT_TRUE(m_listener.WaitForStatus(90001, DownloadStatus::Downloaded));
    // Read after all five clips are through, so it also covers the time after the gate was opened,
    // when downloaders finish and take the next clip.
    EXPECT_EQ(2, m_runs.MaxRunning());
    for (const auto& clip : Clips(shotId))
    {
        EXPECT_EQ(1, m_runs.Runs(clip->Id()));
        EXPECT_EQ(ClipStatus::Downloaded, clip->Status());
    }
    EXPECT_EQ(ShotStatus::Downloaded, Shot(shotId)->Status());
    // Five clips have ended, yet the shot is entered in the download list once, not once per clip.
    EXPECT_EQ(1, CountRows("DownloadShot"));
    // Two names for five clips: a downloader that has finished takes the next clip, and no new one
    // is made for it.
    EXPECT_EQ(2u, m_pManager->CreatedNames().size());
    EXPECT_EQ((std::vector<DownloadStatus>{DownloadStatus::Requesting, DownloadStatus::Requested,
                                           DownloadStatus::Downloading, DownloadStatus::Downloaded}),
              m_listener.StatusesOf(90001));
}

TEST_F(DownloadDispatchTest, ExpansionQueuesClipsAndSendsTheStartingProgress)
{
    // The shot asked for first goes without priority and the second with it, so the order of the
    // requests and the order expected in the queue differ.
    const long long later = AddShotRow(90002, 2);
    const long long first = AddShotRow(90003, 3);
    const auto laterClips = Clips(later);
    const auto firstClips = Clips(first);

    // The service has not been started here, so nothing takes clips out of the queue before it is
    // compared.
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
    // Index 1 is the event of the second request, that of the three-clip shot. It already carries
    // the full clip count while the progress is still 0.
    EXPECT_EQ(3, m_listener.Progress()[1].progress.clipCount);
    EXPECT_EQ(0.0f, m_listener.Progress()[1].progress.progress);
}

TEST_F(DownloadDispatchTest, ExpansionOfResumedForcedUnpublishedAndCompleteShots)
{
    // Resumed: the downloaded clip is counted and not queued again.
    const long long resumed = AddShotRow(90004, 3);
    const auto clips = Clips(resumed);
    SetClip(clips[0]->Id(), ClipStatus::Downloaded, 50, 50, "original/a.MP4");
    ASSERT_EQ(S_OK, m_pManager->RequestShotDownload(resumed, true, false));
    // Three clips less the one already downloaded leaves two to queue.
    EXPECT_EQ(2, m_pManager->Queues().clips.GetCount());
    ASSERT_EQ(1u, m_listener.Progress().size());
    EXPECT_EQ(1, m_listener.Progress()[0].progress.downloadedClipCount);
    // The downloaded clip counts as 1 and the two queued ones as 0, so the shot starts at 1/3 and
    // not at 0.
    EXPECT_FLOAT_EQ(1.0f / 3.0f, m_listener.Progress()[0].progress.progress);

    // Forced: every clip goes back to the start and is queued.
    ASSERT_EQ(S_OK, m_pManager->RequestShotDownload(resumed, false, false));
    // The two entries of the resumed request are still queued. The three forced ones differ from
    // them in the resume flag and are added beside them: 2 + 3 = 5.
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
    // The key of a waiting entry is the shot's id, not its number.
    EXPECT_EQ(unpublished, parked[0].key);
    EXPECT_EQ(2, parked[0].clipCount);

    // Complete and published: nothing to expand, no progress event; a shot
    // left unfinished after its last clip (the program ended in between) is
    // completed and reaches the download list.
    InjectWebService(m_url);
    // The shot is still Downloading although its one clip is about to be set to Downloaded, the
    // state a run leaves if it ends just before completing the shot.
    const long long complete = AddShotRow(90006, 1, true, ShotStatus::Downloading);
    SetClip(Clips(complete)[0]->Id(), ClipStatus::Downloaded, 10, 10);
    const size_t events = m_listener.Progress().size();
    // S_FALSE tells that there was nothing to expand. The request still completes the shot, as the
    // checks below show.
    EXPECT_EQ(S_FALSE, m_pManager->RequestShotDownload(complete, true, false));
    EXPECT_EQ(events, m_listener.Progress().size());
    EXPECT_EQ(ShotStatus::Downloaded, Shot(complete)->Status());
    EXPECT_EQ(1, CountRows("DownloadShot"));
    // An id without a shot row is reported as not found.
    EXPECT_EQ(MODEL_E_NOT_FOUND, m_pManager->RequestShotDownload(123456, true, false));

    // Published without any clip: nothing to download and nothing complete;
    // it waits for its clips, without a progress event.
    const long long clipless = AddShotRow(90007, 0, true, ShotStatus::Requested);
    const size_t before = m_listener.Progress().size();
    EXPECT_EQ(S_OK, m_pManager->RequestShotDownload(clipless, true, false));
    EXPECT_EQ(before, m_listener.Progress().size());
    EXPECT_EQ(ShotStatus::Requested, Shot(clipless)->Status());
    // Still the one row of the complete shot: a shot with no clips must not pass for one whose
    // clips are all downloaded.
    EXPECT_EQ(1, CountRows("DownloadShot"));
    const auto waiting = QueueContents(m_pManager->Queues().waitingClips);
    // The unpublished shot from above is still waiting at index 0, so the shot without clips comes
    // at index 1.
    ASSERT_EQ(2u, waiting.size());
    EXPECT_EQ(clipless, waiting[1].key);
    EXPECT_EQ(0, waiting[1].clipCount);
}

TEST_F(DownloadDispatchTest, ProgressEventsAggregateTheRunningClips)
{
    m_pManager->SetScript([this](ScriptedClipDownloader& downloader) {
        if (!downloader.Identify())
            return MODEL_E_NOT_FOUND;
        downloader.Report({0.5f, 80000000, 40000000, 40000000, 1000000, 20});
        m_gate.WaitUnless([&] { return downloader.StopRequested(); });
        // Returns without marking the clip, so the downloaded count stays at the one clip set up
        // beforehand.
        return S_FALSE;
    });
    // With one downloader the shot has one clip downloaded, one running and one still queued,
    // which the expected progress below depends on.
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
    // Earlier events can lack the clip's report, so just those with the awaited speed are checked.
    // The wait above makes sure that there is at least one, so the loop cannot pass without
    // checking anything.
    for (const ProgressEvent& event : m_listener.Progress())
    {
        if (event.progress.bytesPerSecond != 4000000)
            continue;
        EXPECT_EQ(90007, event.shotNumber);
        EXPECT_EQ(3, event.progress.clipCount);
        EXPECT_EQ(1, event.progress.downloadedClipCount);
        // The mean over all three clips: (1 + 0.5 + 0) / 3 = 0.5, for the downloaded, the running
        // and the queued clip.
        EXPECT_FLOAT_EQ(0.5f, event.progress.progress);
        EXPECT_EQ(120, event.progress.remainSeconds);
    }
    m_gate.Open();
}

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

    // Only a row is added and no new request made: the waiting shot has to notice by itself that
    // it has grown.
    const long long third = AddClipRow(shotId, 90008, 2);
    ASSERT_TRUE(WaitFor([&] {
        ComPtr<IProxyClipData> clip;
        return m_repository->GetClip(third, &clip) == S_OK && clip->Status() == ClipStatus::Downloaded;
    }));
    // All three clips are downloaded now, but the shot is still not published, and that alone
    // keeps it from being completed.
    EXPECT_NE(ShotStatus::Downloaded, Shot(shotId)->Status());

    auto shot = Shot(shotId);
    shot->SetPublished(true);
    ASSERT_EQ(S_OK, m_repository->UpdateShot(shotId, shot, ProxyShotDataProperty::Published));
    ASSERT_TRUE(m_listener.WaitForStatus(90008, DownloadStatus::Downloaded));
    EXPECT_EQ(ShotStatus::Downloaded, Shot(shotId)->Status());
    // Waits instead of checking once, since the entry may still be in the queue at the moment the
    // status event arrives.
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
    // The log line proves that the service has looked at the shot and found it empty. Before that
    // the status check below would hold without meaning anything.
    ASSERT_TRUE(WaitFor([&] { return LogHas("Shot has no clips; it waits for them. : Shot="); }));
    EXPECT_EQ(ShotStatus::Requested, Shot(shotId)->Status());
    EXPECT_EQ(1, m_pManager->Queues().waitingClips.GetCount());

    const long long clip = AddClipRow(shotId, 90009, 0);
    // No second request is made: the new clip row alone must bring the shot back from waiting,
    // through its download to completion.
    ASSERT_TRUE(m_listener.WaitForStatus(90009, DownloadStatus::Downloaded));
    ComPtr<IProxyClipData> row;
    ASSERT_EQ(S_OK, m_repository->GetClip(clip, &row));
    EXPECT_EQ(ClipStatus::Downloaded, row->Status());
    EXPECT_EQ(ShotStatus::Downloaded, Shot(shotId)->Status());
}

TEST_F(DownloadDispatchTest, ForcedRequestWaitsForTheClipsStillDownloading)
{
    m_pManager->SetScript(GatedDownload());
    // One clip and two downloaders, so a lack of downloaders cannot be what holds the second run
    // back.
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
    // The forced request itself stays in the shot queue until the running clip has ended; it is
    // not dropped.
    EXPECT_EQ(1, m_pManager->Queues().shots.GetCount());

    m_gate.Open();
    // One run belongs to the first request and one to the forced request. Running() must be 0 as
    // well, because a run is counted when it begins.
    ASSERT_TRUE(WaitFor([&] { return m_runs.Runs(clipId) == 2 && m_runs.Running() == 0; }));
    ASSERT_TRUE(m_listener.WaitForStatus(90009, DownloadStatus::Downloaded));
    EXPECT_FALSE(m_runs.SameClipTwice());
    EXPECT_EQ(ShotStatus::Downloaded, Shot(shotId)->Status());
    // Collects the resume flag of every Downloaded event, so one comparison covers both how often
    // the shot was completed and by which request.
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
    // Three downloaders leave two idle, so only the rule that a clip runs once at a time can keep
    // the second request waiting.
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
    // The second request is delayed and not lost: it runs once the first has ended.
    ASSERT_TRUE(WaitFor([&] { return m_runs.Runs(clipId) == 2 && m_runs.Running() == 0; }));
    EXPECT_FALSE(m_runs.SameClipTwice());
}

TEST_F(DownloadDispatchTest, SuspendedShotsClipsAreDroppedOnePerCycle)
{
    m_pManager->SetScript([this](ScriptedClipDownloader& downloader) {
        if (!downloader.Identify())
            return MODEL_E_NOT_FOUND;
        // Begin and End follow each other directly, as this test needs the number of runs and not
        // how long they last.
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
    // The requests go straight into the clip queue, past the expansion of the shot, so that it is
    // the step taking clips from the queue that meets the suspended shot.
    for (const auto& clip : Clips(suspended))
        m_pManager->Queues().clips.AddRequest({suspended, clip->Id(), true}, false);
    m_pManager->Queues().clips.AddRequest({other, Clips(other)[0]->Id(), true}, false);

    // This clip stands behind the three suspended ones, so once it has run they have been taken
    // from the queue and their log lines can be counted.
    ASSERT_TRUE(WaitFor([&] { return m_runs.Runs(Clips(other)[0]->Id()) == 1; }));
    int dropped = 0;
    for (const auto& line : m_pLog->Lines())
        dropped += line.message.find("Clip download has been suspended.") != std::string::npos ? 1 : 0;
    EXPECT_EQ(3, dropped);
    for (const auto& clip : Clips(suspended))
        EXPECT_EQ(0, m_runs.Runs(clip->Id()));
}

// The result of a finished clip download, in a cycle and when the service stops.
TEST_F(DownloadDispatchTest, FinishedClipResults)
{
    InjectWebService(m_url);
    Configure(m_url, 1);
    // Of the codes tried both ways, 0xA0040002 alone depends on atStop: it cancels the shot and is
    // told in a cycle, and does neither at stop. Running out of memory is told without canceling;
    // too little storage does both. No run starts between the cases, so a second 0xA005 code here
    // would not be told again.
    const struct
    {
        HRESULT result;
        bool atStop;
        bool canceled;
        bool error;
        // With nullptr the log is not checked at all; it does not mean that nothing is logged.
        const char* logLine;
    } cases[] = {
        {MODEL_E_OUT_OF_MEMORY, false, false, true, nullptr},
        {MODEL_E_OUT_OF_MEMORY, true, false, true, nullptr},
        {MODEL_E_NO_SAVE_DIRECTORY, false, false, true, "Download directory is None. : Directory="},
        {MODEL_E_STORAGE_LESS, false, true, true, "Insufficient drive space."},
        {MODEL_E_STORAGE_LESS, true, true, true, "Insufficient drive space."},
        {static_cast<HRESULT>(0xA0050022), true, true, true, "Err MAKE_AFW_NETWORK_E_HRESULT(0xA0050022)"},
        {static_cast<HRESULT>(0xA0040002), false, true, true, nullptr},
        {static_cast<HRESULT>(0xA0040002), true, false, false, nullptr},
        {S_FALSE, false, false, false, nullptr},
        {MODEL_E_INVALID_STATE, false, false, false, nullptr},
        {MODEL_E_SUSPENDED, true, false, false, nullptr},
    };
    int number = 90100;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.result << (c.atStop ? " at stop" : " in a cycle"));
        // Errors carry no shot number, so those of the case before must be cleared for the
        // comparison to hold.
        m_listener.Clear();
        FinishClip(++number, c.result, c.atStop);
        EXPECT_EQ(c.canceled ? std::vector<DownloadStatus>{DownloadStatus::Canceled} : std::vector<DownloadStatus>{},
                  m_listener.StatusesOf(number));
        EXPECT_EQ(c.error ? std::vector<int>{c.result} : std::vector<int>{}, m_listener.Errors());
        if (c.logLine != nullptr)
        {
            EXPECT_TRUE(LogHas(c.logLine));
        }
    }

    // A downloaded clip completes its shot in a cycle, not at stop.
    const long long shotId = AddShotRow(90200, 1);
    const long long clipId = Clips(shotId)[0]->Id();
    // The script below returns S_OK without marking anything, so the row is set by hand to what a
    // finished download leaves.
    SetClip(clipId, ClipStatus::Downloaded, 5, 5);
    const auto downloader = m_pManager->MakeClipDownloader<ScriptedClipDownloader>("d", [](ScriptedClipDownloader& d) {
        d.Identify();
        return S_OK;
    });
    downloader->SetRequest(clipId, "2024-03-01 08:00:00+09:00", false);
    ASSERT_EQ(S_OK, downloader->Start());
    ASSERT_TRUE(WaitFor([&] { return downloader->IsFinished(); }));
    m_listener.Clear();
    // The same finished downloader is handled twice: the call with atStop set leaves the shot at
    // None, the one after it completes the shot.
    m_pManager->HandleClipResult(*downloader, {shotId, clipId, false}, true);
    EXPECT_EQ(ShotStatus::None, Shot(shotId)->Status());
    m_pManager->HandleClipResult(*downloader, {shotId, clipId, false}, false);
    EXPECT_EQ(ShotStatus::Downloaded, Shot(shotId)->Status());
    // The listener was cleared before both calls, so a single event also shows that the call at
    // stop sent none.
    ASSERT_EQ(1u, m_listener.Statuses().size());
    EXPECT_EQ(DownloadStatus::Downloaded, m_listener.Statuses()[0].status);
    EXPECT_FALSE(m_listener.Statuses()[0].resume);
    ComPtr<IProxyDownloadShotData> row;
    ASSERT_EQ(S_OK, m_repository->GetDownloadShot(shotId, &row));
    // The date passed to SetRequest ends up as the upload date of the shot's row in the download
    // list.
    EXPECT_STREQ("2024-03-01 08:00:00+09:00", row->UploadDate());
}

// The network's failure is told once a run, whichever clip brings it: the
// window shows one box for it and stops the downloads. Each clip's shot is
// still canceled, the other failures are told each time, and the next run
// tells the network's failure again.
TEST_F(DownloadDispatchTest, ANetworkFailureIsToldOnceARun)
{
    InjectWebService(m_url);
    Configure(m_url, 1);
    // Differs from the 0xA0050022 of the next clip, to show that both count as the same network
    // failure.
    const HRESULT refused = static_cast<HRESULT>(0xA0050001);
    FinishClip(90150, refused, false);
    FinishClip(90151, static_cast<HRESULT>(0xA0050022), true);
    FinishClip(90152, MODEL_E_STORAGE_LESS, false);
    FinishClip(90153, refused, false);
    FinishClip(90154, MODEL_E_STORAGE_LESS, false);
    // Five failures give three errors: 90150 is told, 90151 and 90153 are further network failures
    // of the same run and are not, while 90152 and 90154 are told both times.
    EXPECT_EQ((std::vector<int>{refused, MODEL_E_STORAGE_LESS, MODEL_E_STORAGE_LESS}), m_listener.Errors());
    for (int number = 90150; number <= 90154; ++number)
        EXPECT_EQ(std::vector<DownloadStatus>{DownloadStatus::Canceled}, m_listener.StatusesOf(number)) << number;
    // The failure of 90151 was not told to the listener, but it still reaches the log.
    EXPECT_TRUE(LogHas("Err MAKE_AFW_NETWORK_E_HRESULT(0xA0050022)"));

    // Started and stopped with nothing requested, just so that a new run begins and the network's
    // failure may be told again.
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->Stop(-1));
    m_listener.Clear();
    FinishClip(90155, refused, false);
    EXPECT_EQ(std::vector<int>{refused}, m_listener.Errors());
}

// A clip that fails on its own waits a check interval (a second here), then
// twice that, before it is tried again; the slot serves the shot's other clip
// meanwhile, and a new request of the shot tries the clip again.
TEST_F(DownloadDispatchTest, AClipThatKeepsFailingWaitsLongerEachTime)
{
    Configure(m_url, 1);
    const long long shotId = AddShotRow(90040, 2);
    const long long failing = Clips(shotId)[0]->Id();
    std::mutex mutex;
    std::vector<std::chrono::steady_clock::time_point> runs;
    auto runCount = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return runs.size();
    };
    m_pManager->SetScript([&](ScriptedClipDownloader& downloader) {
        if (!downloader.Identify())
            return MODEL_E_NOT_FOUND;
        // The shot's other clip succeeds, which shows that the single downloader is not held by
        // the clip that waits.
        if (downloader.GetRequestedClipId() != failing)
        {
            downloader.MarkDownloaded(1000);
            return S_OK;
        }
        std::lock_guard<std::mutex> lock(mutex);
        runs.push_back(std::chrono::steady_clock::now());
        return E_FAIL;
    });
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(90040, true, false));
    // The third run comes no sooner than 1 + 2 = 3 seconds after the first, so the limit is set
    // far above that.
    ASSERT_TRUE(WaitFor([&] { return runCount() >= 3; }, std::chrono::seconds(60)));
    {
        std::lock_guard<std::mutex> lock(mutex);
        using std::chrono::duration_cast;
        using std::chrono::milliseconds;
        // Lower bounds only: a busy machine can make the pauses longer, but they must not be
        // shorter.
        EXPECT_GE(duration_cast<milliseconds>(runs[1] - runs[0]).count(), 1000);
        EXPECT_GE(duration_cast<milliseconds>(runs[2] - runs[1]).count(), 2000);
    }
    EXPECT_EQ(ClipStatus::Downloaded, Clips(shotId)[1]->Status());
    EXPECT_NE(ShotStatus::Downloaded, Shot(shotId)->Status());

    ASSERT_EQ(S_OK, m_manager->DownloadShot(90040, false, false));
    EXPECT_TRUE(WaitFor([&] { return runCount() >= 4; }));
}

// A new request of a shot whose clip waits out its pause after failing ends
// the pause and tries the clip at once, whatever kind the request is: the
// user's request of the shot still downloading, a forced one, or one after a
// suspension. The clip starts over: failing again, it waits one check
// interval, not twice that.
TEST_F(DownloadDispatchTest, ANewRequestEndsTheShotsClipPausesAndTriesThemAtOnce)
{
    // Long enough that a retry seen within half of it must come from the new request and not from
    // the pause running out.
    constexpr int kIntervalSec = 20;
    ProxyDownloadSettings settings = Settings(m_url, 1);
    settings.updateIntervalSec = kIntervalSec;
    ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
    std::mutex mutex;
    std::set<long long> failing;
    std::map<long long, int> runs;
    auto runsOf = [&](long long clipId) {
        std::lock_guard<std::mutex> lock(mutex);
        return runs[clipId];
    };
    m_pManager->SetScript([&](ScriptedClipDownloader& downloader) {
        if (!downloader.Identify())
            return MODEL_E_NOT_FOUND;
        std::lock_guard<std::mutex> lock(mutex);
        ++runs[downloader.GetRequestedClipId()];
        if (failing.count(downloader.GetRequestedClipId()) != 0)
            return E_FAIL;
        downloader.MarkDownloaded(1000);
        return S_OK;
    });
    ASSERT_EQ(S_OK, m_manager->Start());

    // All three kinds of request must give the same outcome, so the checks in the loop do not
    // depend on the case.
    const struct
    {
        const char* request;
        bool resume;
        bool suspendFirst;
    } cases[] = {
        {"the user's request of the shot under way", true, false},
        {"a forced request", false, false},
        {"a request after a suspension", true, true},
    };
    int number = 90050;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.request);
        const long long shotId = AddShotRow(++number, 2);
        const long long clipId = Clips(shotId)[0]->Id();
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Entered before the request, so that the clip's first run already fails.
            failing.insert(clipId);
        }
        // Waits for the run and the pause together: the script counts the run before it returns
        // its failure, and the pause is set only after that. A default time point from DueAt
        // stands for no pause.
        ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, false));
        ASSERT_TRUE(WaitFor([&] {
            return runsOf(clipId) == 1 && m_pManager->RetryPauses().DueAt(shotId) != ClipRetryPauses::Clock::time_point();
        }));
        // Kept to tell the pause set after the retry from this one.
        const ClipRetryPauses::Clock::time_point firstPause = m_pManager->RetryPauses().DueAt(shotId);
        if (c.suspendFirst)
        {
            ASSERT_EQ(S_OK, m_manager->SuspendShotDownload(number));
        }

        ASSERT_EQ(S_OK, m_manager->DownloadShot(number, c.resume, true));
        // Well within the pause: a request that did not end it waits all of it.
        ASSERT_TRUE(WaitFor([&] { return runsOf(clipId) >= 2; }, std::chrono::seconds(kIntervalSec / 2)));
        // The retry is counted before its failure has been handled, so DueAt may still give the
        // old pause or none. Both are passed over until the new one is there.
        ASSERT_TRUE(WaitFor([&] {
            const auto due = m_pManager->RetryPauses().DueAt(shotId);
            return due != firstPause && due != ClipRetryPauses::Clock::time_point();
        }));
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(m_pManager->RetryPauses().DueAt(shotId) -
                                                                           ClipRetryPauses::Clock::now());
        // A single pause leaves at most 20 seconds and a doubled one nearly 40; the limit of 20 *
        // 3 / 2 = 30 lies between and leaves room for delays.
        EXPECT_LT(left.count(), kIntervalSec * 3 / 2) << "seconds left: the pause after the retry was doubled";
    }
    // The scripts use this test's values.
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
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
    // Gives all zeros while the shot has no event yet, so a speed of 0 means something only after
    // a higher one was seen. The scripts make sure of that before they let a clip end.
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
        // This clip ends after its speed was shown, so the row has a speed that must go away
        // although the clip did not succeed.
        if (downloader.GetRequestedClipId() == failing)
            return E_FAIL;
        downloader.MarkDownloaded(80000000);
        // A finished download keeps the speed it had last.
        downloader.Report({1.0f, 80000000, 80000000, 80000000, kSpeed, 0});
        return S_OK;
    });
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(90060, true, false));
    // The shot goes to the waiting queue when neither clip runs any more; from here on no transfer
    // can account for a speed.
    ASSERT_TRUE(WaitFor([&] { return m_pManager->Queues().waitingClips.GetCount() == 1; }));
    // The event with speed 0 may come a little after the shot was parked, so it gets a few
    // seconds.
    EXPECT_TRUE(WaitFor([&] { return lastEvent().bytesPerSecond == 0; }, std::chrono::seconds(5)))
        << "the row keeps a speed of " << lastEvent().bytesPerSecond;
    EXPECT_EQ(1, lastEvent().downloadedClipCount);
    EXPECT_EQ(0, lastEvent().remainSeconds);
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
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
    // Left unpublished, so that after its clip is downloaded the shot stays in the waiting queue
    // for the second measurement.
    const long long shotId = AddShotRow(90030, 1, false);
    ASSERT_EQ(S_OK, m_manager->Start());
    long long wakeups = ThreadWakeups::Over("DownloadManager", std::chrono::seconds(2));
    // A negative count means that the thread was not found; without this check it would pass the
    // upper limit below.
    EXPECT_GE(wakeups, 0) << "no service thread of that name";
    // The limit of 6 is well under the 20 wakeups of 100 ms cycles and leaves room for a look each
    // second and a few extra ones.
    EXPECT_LE(wakeups, 6) << "nothing requested";

    ASSERT_EQ(S_OK, m_manager->DownloadShot(90030, true, false));
    // Both conditions must hold before measuring, or the wakeups of the download itself would be
    // counted.
    ASSERT_TRUE(WaitFor([&] {
        return Clips(shotId)[0]->Status() == ClipStatus::Downloaded && m_pManager->Queues().waitingClips.GetCount() == 1;
    }));
    wakeups = ThreadWakeups::Over("DownloadManager", std::chrono::seconds(2));
    EXPECT_LE(wakeups, 6) << "a shot waiting for clips";

    auto shot = Shot(shotId);
    // Publishing is the one thing the waiting shot lacks. No request follows, so the look once per
    // check interval has to find it.
    shot->SetPublished(true);
    ASSERT_EQ(S_OK, m_repository->UpdateShot(shotId, shot, ProxyShotDataProperty::Published));
    ASSERT_TRUE(m_listener.WaitForStatus(90030, DownloadStatus::Downloaded));
}

} // namespace
