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
        return WaitFor([&] {
            auto shot = ShotByNumber(shotNumber);
            if (!shot)
                return false;
            const auto clips = Clips(shot->Id());
            return static_cast<int>(clips.size()) > clipIndex && clips[clipIndex]->DownloadSize() > 0 &&
                   clips[clipIndex]->DownloadSize() < clips[clipIndex]->ContentSize();
        });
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

} // namespace
