#include <gtest/gtest.h>

#include "ClipDownloaderFixture.h"

using namespace ClipDownloaderTesting;

namespace {

// The manager with its real clip downloaders against a simulated service
// whose files come slowly, so that the test can act in the middle of a transfer.
class DownloadManagerEndToEndTest : public ClipDownloaderFixture
{
protected:
    void StartManager(int parallel)
    {
        m_url = m_server.Url();
        ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(Settings(m_url, parallel)));
        ASSERT_EQ(S_OK, m_manager->Start());
    }

    // Waits until some, not all, of the clip's video is on disk.
    bool WaitForPartOfTheClip(int shotNumber, int clipIndex)
    {
        const auto deadline = std::chrono::steady_clock::now() + kGenerous;
        while (std::chrono::steady_clock::now() < deadline)
        {
            auto shot = ShotByNumber(shotNumber);
            if (shot)
            {
                const auto clips = Clips(shot->Id());
                if (static_cast<int>(clips.size()) > clipIndex && clips[clipIndex]->DownloadSize() > 0 &&
                    clips[clipIndex]->DownloadSize() < clips[clipIndex]->ContentSize())
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string VideoUrlPath(const QJsonObject& clip) const
    {
        return clip.value("files").toObject().value("PROXY").toObject().value("path").toString().toStdString();
    }

    void ExpectServedBytes(int shotNumber)
    {
        auto shot = ShotByNumber(shotNumber);
        ASSERT_TRUE(shot);
        const auto clips = Clips(shot->Id());
        const auto served = m_data.Clips(shotNumber);
        ASSERT_EQ(served.size(), clips.size());
        for (size_t i = 0; i < clips.size(); ++i)
        {
            EXPECT_EQ(ClipStatus::Downloaded, clips[i]->Status());
            EXPECT_EQ(Sha256(m_data.Served(served[i], "PROXY")), Sha256(Downloaded(clips[i]->AssetPath())))
                << clips[i]->AssetPath();
        }
    }

    int PublishedShotWithClips(int count) const
    {
        return m_data.FindShot([&](const QJsonObject& shot) {
            return !shot.value("published").isNull() && shot.value("clips").toArray().size() == count &&
                   !shot.value("clips").toArray()[0].toObject().value("files").toObject().contains("VIDEO");
        });
    }

    DataSet m_data{SimulatedService::DataDir()};
    SlowFileServer m_files{SimulatedService::DataDir(), 4096, 40};
    OwnSimulatedService m_server{"", {"--files-base", QString::fromStdString(m_files.Base())}};
};

TEST_F(DownloadManagerEndToEndTest, ForcedDownloadDuringATransferStartsTheShotOverOnce)
{
    const int number = PublishedShotWithClips(1);
    ASSERT_NE(0, number);
    StartManager(2); // an idle downloader is at hand all the time
    ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, true));
    ASSERT_TRUE(WaitForPartOfTheClip(number, 0));

    ASSERT_EQ(S_OK, m_manager->DownloadShot(number, false, true));
    ASSERT_TRUE(m_listener.WaitForStatus(number, DownloadStatus::Downloaded));
    std::vector<bool> completions;
    for (const StatusEvent& event : m_listener.Statuses())
    {
        if (event.shotNumber == number && event.status == DownloadStatus::Downloaded)
            completions.push_back(event.resume);
    }
    EXPECT_EQ(std::vector<bool>{false}, completions);
    ExpectServedBytes(number);
    // The first transfer ran to its end; then the file was fetched once more from the start.
    EXPECT_EQ((std::vector<std::string>{"", ""}), m_files.Ranges(VideoUrlPath(m_data.Clips(number)[0])));
    EXPECT_EQ(1, CountRows("DownloadShot"));
}

TEST_F(DownloadManagerEndToEndTest, StoppedInTheMiddleAndStartedAgainTheShotResumes)
{
    const int number = PublishedShotWithClips(2);
    ASSERT_NE(0, number);
    StartManager(1);
    ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, false));
    ASSERT_TRUE(WaitForPartOfTheClip(number, 0));
    ASSERT_EQ(S_OK, m_manager->Stop(-1));

    // Settled as partly on disk, and reported so.
    auto shot = ShotByNumber(number);
    EXPECT_EQ(ShotStatus::Downloading, shot->Status());
    EXPECT_EQ(DownloadStatus::Downloading, m_listener.StatusesOf(number).back());
    const long long onDisk = Clips(shot->Id())[0]->DownloadSize();
    ASSERT_GT(onDisk, 0);

    m_listener.Clear();
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(m_listener.WaitForStatus(number, DownloadStatus::Downloaded));
    EXPECT_EQ(DownloadStatus::Requesting, m_listener.StatusesOf(number).front());
    ExpectServedBytes(number);
    const std::vector<std::string> ranges = m_files.Ranges(VideoUrlPath(m_data.Clips(number)[0]));
    ASSERT_EQ(2u, ranges.size());
    EXPECT_EQ("", ranges[0]);
    EXPECT_EQ(0u, ranges[1].find("bytes=")) << ranges[1];
    EXPECT_GE(std::stoll(ranges[1].substr(6)), onDisk);
    EXPECT_EQ(1, CountRows("DownloadShot"));
}

} // namespace
