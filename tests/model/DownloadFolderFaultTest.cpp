// A download folder that goes away or stops taking files while a shot
// downloads: the user hears the true reason once, the shot is not suspended,
// and the download goes on by itself once the folder takes files again.

#include <cstdio>

#include "ClipDownloaderFixture.h"
#include "ReadOnlyFolder.h"
#include "Trellick/Model/ModelResult.h"

using namespace ClipDownloaderTesting;

namespace {

// Runs the real manager and clip downloaders on one published two-clip shot. Each test breaks the
// folder, waits for the report, mends the folder and expects the same request to finish without a
// second call to DownloadShot().
class DownloadFolderFaultTest : public ClipDownloaderFixture
{
protected:
    void SetUp() override
    {
        ClipDownloaderFixture::SetUp();
        // Zero means that the data set has no such shot, so the assertion below stops the test
        // before anything is started.
        m_number = m_data.PublishedTwoClipShot();
        ASSERT_NE(0, m_number);
    }

    void StartManager(const std::string& url)
    {
        // ShotByNumber() builds the row's name from m_url, so without this line it would find no
        // shot.
        m_url = url;
        ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(Settings(url, 2)));
        ASSERT_EQ(S_OK, m_manager->Start());
    }

    // Waits until the user has been told and no clip of the shot is still
    // being downloaded.
    bool WaitForTheReport()
    {
        // Both conditions are needed: with two parallel downloads, one clip can raise the error
        // while the other is still Downloading.
        return Eventually([&] {
            const auto shot = ShotByNumber(m_number);
            if (!shot || m_listener.Errors().empty())
                return false;
            for (const auto& clip : Clips(shot->Id()))
            {
                if (clip->Status() == ClipStatus::Downloading)
                    return false;
            }
            return true;
        });
    }

    void ExpectTheShotDownloaded()
    {
        // Searches the whole recorded history, so a Downloaded event raised before this call
        // counts too.
        ASSERT_TRUE(m_listener.WaitForStatus(m_number, DownloadStatus::Downloaded));
        for (const QJsonObject& clip : m_data.Clips(m_number))
        {
            // A clip named C100 is expected at original/CONTENTS/PROXY/C100.MP4 below the download
            // folder.
            const std::string video =
                m_downloadDirectory + "/original/CONTENTS/PROXY/" + clip.value("name").toString().toStdString() + ".MP4";
            EXPECT_EQ(Sha256(m_data.Served(clip, "PROXY")), Sha256(ReadFile(video)));
        }
    }

    DataSet m_data{SimulatedService::DataDir()};
    int m_number = 0;
};

TEST_F(DownloadFolderFaultTest, AFolderGoneMidFileIsReportedOnceAndTheDownloadGoesOnWhenItIsBack)
{
    // Slow files leave time to take the folder away in the middle of a transfer.
    SlowFileServer files(SimulatedService::DataDir(), 4096, 100);
    OwnSimulatedService server("", {"--files-base", QString::fromStdString(files.Base())});
    ASSERT_FALSE(server.Url().empty());
    StartManager(server.Url());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(m_number, true, true));
    // Until the shot has a row the loop runs over an empty list, which counts as not yet.
    ASSERT_TRUE(Eventually([&] {
        const auto shot = ShotByNumber(m_number);
        for (const auto& clip : shot ? Clips(shot->Id()) : std::vector<ComPtr<IProxyClipData>>())
        {
            if (clip->DownloadSize() > 0)
                return true;
        }
        return false;
    }));

    // A drive taken away: the folder is gone, what was written is kept aside.
    const std::string away = m_downloadDirectory + ".away";
    // Renaming takes the path away in one step and keeps the partial files, so that the rename
    // back restores them.
    ASSERT_EQ(0, std::rename(m_downloadDirectory.c_str(), away.c_str()));
    ASSERT_TRUE(WaitForTheReport());
    // Comparing the whole list checks the count as well as the code: a second report would fail
    // here.
    EXPECT_EQ(std::vector<int>{MODEL_E_NO_SAVE_DIRECTORY}, m_listener.Errors());
    EXPECT_FALSE(LogHas("Insufficient drive space."));
    EXPECT_FALSE(ShotByNumber(m_number)->SuspendFlag());
    EXPECT_FALSE(FileExists(m_downloadDirectory)) << "the folder was made again in its place";

    ASSERT_EQ(0, std::rename(away.c_str(), m_downloadDirectory.c_str()));
    files.Hurry();
    ExpectTheShotDownloaded();
    // The list was never cleared, so this also proves that the recovery raised no further error.
    EXPECT_EQ(std::vector<int>{MODEL_E_NO_SAVE_DIRECTORY}, m_listener.Errors());
}

TEST_F(DownloadFolderFaultTest, AReadOnlyFolderIsReportedAsSuchAndTheDownloadGoesOnOnceItIsWritable)
{
    StartManager(SimulatedService::Url());
    // Made after Start() has succeeded and before the shot is requested, so the fault meets the
    // download and not the start.
    ReadOnlyFolder readOnly(m_downloadDirectory);
    // Where the folder cannot be made read-only the fault would not occur, so the test is skipped
    // with the reason.
    if (!readOnly.Active())
        GTEST_SKIP() << readOnly.Why();
    ASSERT_EQ(S_OK, m_manager->DownloadShot(m_number, true, true));
    ASSERT_TRUE(WaitForTheReport());
    EXPECT_EQ(std::vector<int>{MODEL_E_INVALID_DIRECTORY}, m_listener.Errors());
    EXPECT_TRUE(LogHas("Download directory cannot be written."));
    EXPECT_FALSE(ShotByNumber(m_number)->SuspendFlag());

    readOnly.Undo();
    ExpectTheShotDownloaded();
    EXPECT_EQ(std::vector<int>{MODEL_E_INVALID_DIRECTORY}, m_listener.Errors());
}

} // namespace
