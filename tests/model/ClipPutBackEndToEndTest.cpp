#include <algorithm>
#include <chrono>
#include <cstdio>

#include "BadClipCombineFixture.h"
#include "ClipDownloaderFixture.h"
#include "Service/Media/ProxyCombineManager.h"
#include "Trellick/Model/ModelResult.h"

using namespace ClipDownloaderTesting;
using Trellick::Model::Service::ProxyCombineManager;

// The download service and the combine service side by side on a service of
// the test's own: a clip is thrown away only for what its own bytes show, a
// clip put back is asked for again and its shot is held after three
// put-backs in a row, and an ffmpeg that calls every input unreadable deletes
// nothing.
namespace {

class ClipPutBackEndToEndTest : public BadClipCombineFixture<ClipDownloaderFixture>
{
protected:
    void SetUp() override
    {
        BadClipCombineFixture<ClipDownloaderFixture>::SetUp();
        m_number = m_data.PublishedTwoClipShot();
        ASSERT_NE(0, m_number);
        m_source = m_data.Clips(m_number)[0];
        m_video = m_source.value("files").toObject().value("PROXY").toObject().value("path").toString().toStdString();
        m_served = static_cast<long long>(m_data.Served(m_source, "PROXY").size());
    }

    void TearDown() override
    {
        if (m_combine)
            m_combine->Stop(-1);
        BadClipCombineFixture<ClipDownloaderFixture>::TearDown();
    }

    // Downloads from server, with clip checks every second, and combines
    // with ffmpegPath.
    void StartServices(OwnSimulatedService& server, const std::string& ffmpegPath)
    {
        ASSERT_FALSE(server.Url().empty());
        m_url = server.Url();
        ProxyDownloadSettings settings = Settings(server.Url());
        settings.updateIntervalSec = 1;
        ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
        ASSERT_EQ(S_OK, m_manager->Start());
        m_combine.Attach(new ProxyCombineManager());
        m_combine->AddRef();
        Trellick::Model::Service::ProxyCombineSettings combine;
        combine.dataDirectory = m_directory.path().toStdString();
        combine.downloadDirectory = m_downloadDirectory;
        combine.workDirectory = m_directory.filePath("combine-work").toStdString();
        combine.ffmpegPath = ffmpegPath;
        combine.fileNameRule = 1;
        ASSERT_EQ(S_OK, m_combine->SetCombineSettings(combine));
        ASSERT_EQ(S_OK, m_combine->SetRepository(m_repository.Get()));
        ASSERT_NO_FATAL_FAILURE(StartCombine(*m_combine));
    }

    // The shot asked for (priority: the user's request, else as the
    // automatic download asks) until it is downloaded.
    ::testing::AssertionResult Downloaded(bool priority)
    {
        m_listener.Clear();
        const HRESULT hr = m_manager->DownloadShot(m_number, true, priority);
        if (FAILED(hr))
            return ::testing::AssertionFailure() << "the request failed: " << hr;
        if (!m_listener.WaitForStatus(m_number, DownloadStatus::Downloaded))
            return ::testing::AssertionFailure() << "the shot was not downloaded";
        return ::testing::AssertionSuccess();
    }

    ComPtr<IProxyClipData> ClipRow()
    {
        const auto shot = ShotByNumber(m_number);
        for (const auto& clip : shot ? Clips(shot->Id()) : std::vector<ComPtr<IProxyClipData>>())
            if (clip->ClipName() == m_source.value("name").toString().toStdString())
                return clip;
        return ComPtr<IProxyClipData>();
    }

    std::string LocalVideo() const
    {
        return m_downloadDirectory + "/original/CONTENTS/PROXY/" + m_source.value("name").toString().toStdString() +
               ".MP4";
    }

    std::string CutRule(const char* times) const
    {
        return "GET " + m_video + "=cut:" + std::to_string(m_served - 1000) + times;
    }

    const DataSet m_data{SimulatedService::DataDir()};
    int m_number = 0;
    QJsonObject m_source;
    std::string m_video;
    long long m_served = 0;
    ComPtr<ProxyCombineManager> m_combine;
};

TEST_F(ClipPutBackEndToEndTest, FfmpegThatCallsEveryInputUnreadableDeletesNothing)
{
    OwnSimulatedService server;
    const QString fake = m_directory.filePath("ffmpeg");
    {
        QFile script(fake);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho 'Invalid data found when processing input' >&2\nexit 1\n");
    }
    QFile(fake).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_NO_FATAL_FAILURE(StartServices(server, fake.toStdString()));
    ASSERT_TRUE(Downloaded(false));
    const long long shotId = ShotByNumber(m_number)->Id();

    ASSERT_TRUE(CombineFails(*m_combine, shotId));
    // The tool failed on clips that are whole: the box says so, in its words.
    char error[32];
    std::snprintf(error, sizeof(error), "error 0x%08X", static_cast<unsigned>(MODEL_E_FFMPEG_FAILED));
    const auto lines = m_combineEvents.Lines();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), std::string(error) + " Invalid data found when processing input"))
        << "ffmpeg's message, once: " << ::testing::PrintToString(lines);
    for (const auto& clip : Clips(shotId))
    {
        EXPECT_EQ(ClipStatus::Downloaded, clip->Status()) << clip->ClipName();
        EXPECT_TRUE(FileExists(m_downloadDirectory + "/" + clip->AssetPath())) << clip->ClipName();
    }
    EXPECT_EQ(ShotStatus::Downloaded, ShotByNumber(m_number)->Status());
    // Asked for again, as the automatic download would: nothing to fetch.
    EXPECT_EQ(S_FALSE, m_manager->DownloadShot(m_number, true, false));
    EXPECT_EQ(1u, server.Requests(m_video).size()) << "each clip fetched once";
}

// A damaged upload, served cut under a length that says so: put back when its
// download ends, asked for again after its pause, and after the third
// put-back in a row its shot is held, with a box that says the clip came cut
// short, until the user asks for it.
TEST_F(ClipPutBackEndToEndTest, DamagedUploadIsPutBackAndHeldAfterThree)
{
    OwnSimulatedService server("", {"--fault", QString::fromStdString(CutRule(""))});
    ASSERT_NO_FATAL_FAILURE(StartServices(server, "/usr/bin/ffmpeg"));
    m_listener.Clear();
    ASSERT_EQ(S_OK, m_manager->DownloadShot(m_number, true, false));
    ASSERT_TRUE(WaitFor([&] { return !m_listener.Errors().empty(); }, std::chrono::minutes(2)));
    EXPECT_EQ(std::vector<int>{MODEL_E_SHOT_HELD_CUT_SHORT}, m_listener.Errors());
    EXPECT_TRUE(ShotByNumber(m_number)->SuspendFlag());
    EXPECT_NE(ShotStatus::Downloaded, ShotByNumber(m_number)->Status());
    EXPECT_EQ(ClipStatus::None, ClipRow()->Status());
    EXPECT_FALSE(FileExists(LocalVideo()));
    EXPECT_EQ(3u, server.Requests(m_video).size());

    // The upload is repaired; the user's request lifts the hold.
    ASSERT_FALSE(server.Admin(appfw::net::HttpRequestType::DELETE, "faults").isNull());
    ASSERT_TRUE(Downloaded(true));
    EXPECT_EQ(m_served, ClipRow()->ContentSize());
    EXPECT_EQ(Sha256(m_data.Served(m_source, "PROXY")), Sha256(ReadFile(LocalVideo())));
}

// A clip served cut once under a true length: put back once, fetched whole
// after its pause, and the shot combines.
TEST_F(ClipPutBackEndToEndTest, ClipCutOnceIsPutBackFetchedAgainAndCombined)
{
    OwnSimulatedService server("", {"--fault", QString::fromStdString(CutRule("@1"))});
    ASSERT_NO_FATAL_FAILURE(StartServices(server, "/usr/bin/ffmpeg"));
    ASSERT_TRUE(Downloaded(false));
    const long long shotId = ShotByNumber(m_number)->Id();
    EXPECT_EQ(m_served, ClipRow()->ContentSize());
    EXPECT_TRUE(m_listener.Errors().empty());
    EXPECT_EQ(2u, server.Requests(m_video).size());
    m_combineEvents.Clear();
    ASSERT_EQ(S_OK, m_combine->CombineShot(shotId, false, true));
    const std::string combined = std::to_string(shotId) + " Combined";
    EXPECT_TRUE(WaitFor([&] {
        const auto lines = m_combineEvents.Lines();
        return std::find(lines.begin(), lines.end(), combined) != lines.end();
    }, std::chrono::minutes(5))) << ::testing::PrintToString(m_combineEvents.Lines());
}

} // namespace
