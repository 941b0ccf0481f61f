#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "DownloadDispatchFixture.h"

using namespace DownloadManagerTesting;

namespace {

// The result of a finished clip download, in a cycle and when the service stops.
TEST_F(DownloadDispatchTest, FinishedClipResults)
{
    InjectWebService(m_url);
    Configure(m_url, 1);
    const struct
    {
        HRESULT result;
        bool atStop;
        bool canceled;
        bool error;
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
    SetClip(clipId, ClipStatus::Downloaded, 5, 5);
    const auto downloader = m_pManager->MakeClipDownloader<ScriptedClipDownloader>("d", [](ScriptedClipDownloader& d) {
        d.Identify();
        return S_OK;
    });
    downloader->SetRequest(clipId, "2024-03-01 08:00:00+09:00", false);
    ASSERT_EQ(S_OK, downloader->Start());
    ASSERT_TRUE(WaitFor([&] { return downloader->IsFinished(); }));
    m_listener.Clear();
    m_pManager->HandleClipResult(*downloader, {shotId, clipId, false}, true);
    EXPECT_EQ(ShotStatus::None, Shot(shotId)->Status());
    m_pManager->HandleClipResult(*downloader, {shotId, clipId, false}, false);
    EXPECT_EQ(ShotStatus::Downloaded, Shot(shotId)->Status());
    ASSERT_EQ(1u, m_listener.Statuses().size());
    EXPECT_EQ(DownloadStatus::Downloaded, m_listener.Statuses()[0].status);
    EXPECT_FALSE(m_listener.Statuses()[0].resume);
    ComPtr<IProxyDownloadShotData> row;
    ASSERT_EQ(S_OK, m_repository->GetDownloadShot(shotId, &row));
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
    const HRESULT refused = static_cast<HRESULT>(0xA0050001);
    FinishClip(90150, refused, false);
    FinishClip(90151, static_cast<HRESULT>(0xA0050022), true);
    FinishClip(90152, MODEL_E_STORAGE_LESS, false);
    FinishClip(90153, refused, false);
    FinishClip(90154, MODEL_E_STORAGE_LESS, false);
    EXPECT_EQ((std::vector<int>{refused, MODEL_E_STORAGE_LESS, MODEL_E_STORAGE_LESS}), m_listener.Errors());
    for (int number = 90150; number <= 90154; ++number)
        EXPECT_EQ(std::vector<DownloadStatus>{DownloadStatus::Canceled}, m_listener.StatusesOf(number)) << number;
    EXPECT_TRUE(LogHas("Err MAKE_AFW_NETWORK_E_HRESULT(0xA0050022)"));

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
    ASSERT_TRUE(WaitFor([&] { return runCount() >= 3; }, std::chrono::seconds(60)));
    {
        std::lock_guard<std::mutex> lock(mutex);
        using std::chrono::duration_cast;
        using std::chrono::milliseconds;
        EXPECT_GE(duration_cast<milliseconds>(runs[1] - runs[0]).count(), 1000);
        EXPECT_GE(duration_cast<milliseconds>(runs[2] - runs[1]).count(), 2000);
    }
    EXPECT_EQ(ClipStatus::Downloaded, Clips(shotId)[1]->Status());
    EXPECT_NE(ShotStatus::Downloaded, Shot(shotId)->Status());

    ASSERT_EQ(S_OK, m_manager->DownloadShot(90040, false, false));
    EXPECT_TRUE(WaitFor([&] { return runCount() >= 4; }));
}

// A clip whose bytes showed, when its download ended, that they are not the
// service's file is put back: it waits the check interval, then twice that,
// and the third put-back in a row holds its shot with a box that names what
// the bytes showed. The hold starts the count over: put back once more after
// the user's request, the clip waits one interval again and nothing is held.
// The pauses are read as the due times recorded between the test's clock
// readings around each result, in the rule's own numbers.
TEST_F(DownloadDispatchTest, AClipPutBackWaitsLongerEachTimeAndItsHoldStartsTheCountOver)
{
    using Clock = ClipRetryPauses::Clock;
    using Verdict = Trellick::Model::Service::ClipBytes::Verdict;
    constexpr auto kInterval = std::chrono::seconds(20);
    ProxyDownloadSettings settings = Settings(m_url, 1);
    settings.updateIntervalSec = static_cast<int>(kInterval.count());
    ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
    Trellick::Model::Service::ClipPutBacks::Shared().Clear();
    const int number = 90170;
    const long long shotId = AddShotRow(number, 1);
    const long long clipId = Clips(shotId)[0]->Id();
    const struct
    {
        Verdict verdict;
        int intervals;   // the pause, in check intervals; 0: the shot is held
        HRESULT box;
    } rounds[] = {
        {Verdict::Page, 1, S_OK},
        {Verdict::CutShort, 2, S_OK},
        {Verdict::NotVideo, 0, MODEL_E_SHOT_HELD_NOT_VIDEO},
        {Verdict::Page, 1, S_OK},
    };
    int round = 0;
    for (const auto& r : rounds)
    {
        SCOPED_TRACE(++round);
        const auto downloader = m_pManager->MakeClipDownloader<ScriptedClipDownloader>(
            "ProxyClipDownloader(1)", [&](ScriptedClipDownloader& d) {
                d.Identify();
                d.Showed(r.verdict);
                return MODEL_E_CLIP_NOT_WHOLE;
            });
        downloader->SetRequest(clipId, "", true);
        ASSERT_EQ(S_OK, downloader->Start());
        ASSERT_TRUE(WaitFor([&] { return downloader->IsFinished(); }));
        m_listener.Clear();
        const Clock::time_point before = Clock::now();
        m_pManager->HandleClipResult(*downloader, {shotId, clipId, true}, false);
        const Clock::time_point after = Clock::now();
        EXPECT_EQ(r.intervals == 0, Shot(shotId)->SuspendFlag());
        EXPECT_EQ(r.box == S_OK ? std::vector<int>{} : std::vector<int>{r.box}, m_listener.Errors());
        EXPECT_EQ(r.verdict == Verdict::Page ? std::vector<int>{MODEL_E_PAGE_IN_PLACE_OF_VIDEO} : std::vector<int>{},
                  m_listener.ReasonsOf(number));
        if (r.intervals == 0)
        {
            // The user's request lifts the hold.
            auto shot = Shot(shotId);
            shot->SetSuspendFlag(false);
            ASSERT_EQ(S_OK, m_repository->UpdateShot(shotId, shot, ProxyShotDataProperty::SuspendFlag));
            continue;
        }
        const Clock::time_point due = m_pManager->RetryPauses().DueAt(shotId);
        EXPECT_GE(due, before + r.intervals * kInterval);
        EXPECT_LE(due, after + r.intervals * kInterval);
    }
}

// A new request of a shot whose clip waits out its pause after failing ends
// the pause and tries the clip at once, whatever kind the request is: the
// user's request of the shot still downloading, a forced one, or one after a
// suspension. The clip starts over: failing again, it waits one check
// interval, not twice that.
TEST_F(DownloadDispatchTest, ANewRequestEndsTheShotsClipPausesAndTriesThemAtOnce)
{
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
            failing.insert(clipId);
        }
        ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, false));
        ASSERT_TRUE(WaitFor([&] {
            return runsOf(clipId) == 1 && m_pManager->RetryPauses().DueAt(shotId) != ClipRetryPauses::Clock::time_point();
        }));
        const ClipRetryPauses::Clock::time_point firstPause = m_pManager->RetryPauses().DueAt(shotId);
        if (c.suspendFirst)
        {
            ASSERT_EQ(S_OK, m_manager->SuspendShotDownload(number));
        }

        ASSERT_EQ(S_OK, m_manager->DownloadShot(number, c.resume, true));
        // Well within the pause: a request that did not end it waits all of it.
        ASSERT_TRUE(WaitFor([&] { return runsOf(clipId) >= 2; }, std::chrono::seconds(kIntervalSec / 2)));
        ASSERT_TRUE(WaitFor([&] {
            const auto due = m_pManager->RetryPauses().DueAt(shotId);
            return due != firstPause && due != ClipRetryPauses::Clock::time_point();
        }));
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(m_pManager->RetryPauses().DueAt(shotId) -
                                                                           ClipRetryPauses::Clock::now());
        EXPECT_LT(left.count(), kIntervalSec * 3 / 2) << "seconds left: the pause after the retry was doubled";
    }
    // The scripts use this test's values.
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
}

} // namespace
