#include <mutex>
#include <set>

#include <gtest/gtest.h>

#include "DownloadManagerFixture.h"

using namespace DownloadManagerTesting;

namespace {

// A clip that ended downloaded counts as done in its shot's row, whatever
// progress its downloader reported last: the row never says "0/1" for a shot
// whose clip is on disk.
class ShotRowProgressTest : public DownloadManagerFixture
{
protected:
    void SetUp() override
    {
        DownloadManagerFixture::SetUp();
        m_url = SimulatedService::Url();
    }

    ProxyDownloadProgress LastEventOf(long long shotId)
    {
        ProxyDownloadProgress last{};
        for (const ProgressEvent& event : m_listener.Progress())
        {
            if (event.shotId == shotId)
                last = event.progress;
        }
        return last;
    }

    // Records the clip downloaded as a finished transfer does, without a
    // report of its end.
    void WriteDownloaded(long long clipId)
    {
        ComPtr<IProxyClipData> clip;
        ASSERT_EQ(S_OK, m_repository->GetClip(clipId, &clip));
        clip->SetStatus(ClipStatus::Downloaded);
        clip->SetContentSize(1000);
        clip->SetDownloadSize(1000);
        ASSERT_EQ(S_OK, m_repository->UpdateClip(clipId, clip, nullptr, 0));
    }
};

TEST_F(ShotRowProgressTest, AClipThatEndedDownloadedCountsAsDone)
{
    // A failed clip is not tried again while the test looks.
    ProxyDownloadSettings settings = Settings(m_url, 1);
    settings.updateIntervalSec = 60;
    ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
    std::mutex mutex;
    std::set<long long> failing;
    // Each clip reports 99% (as a transfer does until its end) and, once the
    // row has shown it, ends: downloaded, or failed for the clips in failing.
    m_pManager->SetScript([&](ScriptedClipDownloader& downloader) {
        if (!downloader.Identify())
            return MODEL_E_NOT_FOUND;
        const long long clipId = downloader.GetRequestedClipId();
        const long long shotId = downloader.GetState().shotId;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (failing.count(clipId) != 0)
                return E_FAIL;
        }
        downloader.Report({0.99f, 1000, 1000, 1000, 5000, 0});
        if (!WaitFor([&] { return downloader.StopRequested() || LastEventOf(shotId).bytesPerSecond > 0; }) ||
            downloader.StopRequested())
            return S_FALSE;
        WriteDownloaded(clipId);
        return S_OK;
    });
    ASSERT_EQ(S_OK, m_manager->Start());

    const struct
    {
        const char* shot;
        int clips;
        bool published;
        bool secondFails;
    } cases[] = {
        {"an unpublished shot whose only clip is downloaded", 1, false, false},
        {"a shot with one clip downloaded and one in its pause", 2, true, true},
    };
    int number = 90300;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shot);
        const long long shotId = AddShotRow(++number, c.clips, c.published);
        if (c.secondFails)
        {
            std::lock_guard<std::mutex> lock(mutex);
            failing.insert(Clips(shotId)[1]->Id());
        }
        ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, false));
        EXPECT_TRUE(WaitFor([&] { return LastEventOf(shotId).downloadedClipCount == 1; }, std::chrono::seconds(60)))
            << "the row shows " << LastEventOf(shotId).downloadedClipCount << "/" << c.clips;
        EXPECT_EQ(ClipStatus::Downloaded, Clips(shotId)[0]->Status());
        EXPECT_EQ(c.clips, LastEventOf(shotId).clipCount);
        EXPECT_FLOAT_EQ(1.0f / static_cast<float>(c.clips), LastEventOf(shotId).progress);
        if (c.secondFails)
        {
            EXPECT_TRUE(WaitFor([&] {
                return m_pManager->RetryPauses().DueAt(shotId) != ClipRetryPauses::Clock::time_point();
            }));
            EXPECT_EQ(1, LastEventOf(shotId).downloadedClipCount);
        }
    }
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
}

} // namespace
