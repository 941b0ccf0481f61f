#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>

#include "BadClipCombineFixture.h"
#include "ClipDownloaderFixture.h"
#include "MediaVariants.h"
#include "Service/Media/ProxyCombineManager.h"

using namespace ClipDownloaderTesting;
using appfw::net::HttpRequestType;
using Trellick::Model::Service::ProxyCombineManager;

// The judge of a clip's bytes held against real inputs, through the download
// manager on a service of the test's own whose one-clip shot serves each
// input in turn. The containers that players read, typed text/plain as a web
// server without a type table sends them, are recorded at their first request
// (combining off) and make the shot's file when combined (combining on).
// Pages in place of the video, typed video/mp4 as something in the way may
// label them, are never recorded; one that an earlier build recorded is put
// back by the combine.
namespace {

class ClipJudgeEndToEndTest : public BadClipCombineFixture<ClipDownloaderFixture>
{
protected:
    using Base = BadClipCombineFixture<ClipDownloaderFixture>;

    void SetUp() override
    {
        Base::SetUp();
        m_number = m_data.FindShot([](const QJsonObject& shot) {
            return !shot.value("published").isNull() && shot.value("clips").toArray().size() == 1;
        });
        ASSERT_NE(0, m_number);
        m_source = m_data.Clips(m_number)[0];
        m_video = m_source.value("files").toObject().value("PROXY").toObject().value("path").toString().toStdString();
        ASSERT_NO_FATAL_FAILURE(CopyDataSet());
    }

    void TearDown() override
    {
        if (m_combine)
            m_combine->Stop(-1);
        Base::TearDown();
    }

    // The data set, copied for the service of the test's own.
    void CopyDataSet()
    {
        const QString from = QString::fromStdString(m_data.Directory());
        m_served = m_directory.filePath("served");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
        {
            const QString path = it.next();
            const QString target = m_served + path.mid(from.size());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
            ASSERT_TRUE(QFile::copy(path, target)) << target.toStdString();
        }
    }

    // The shot's video on the service from now on.
    void Serve(const QByteArray& bytes)
    {
        const QString path = m_served + "/" + QString::fromStdString(m_video);
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(bytes.size(), file.write(bytes));
    }

    void StartServices(const std::string& url)
    {
        m_url = url;
        ProxyDownloadSettings settings = Settings(url, 1);
        // A clip refused waits this long before it is fetched again: never within a case.
        settings.updateIntervalSec = 600;
        ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
        ASSERT_EQ(S_OK, m_manager->Start());
        m_combine.Attach(new ProxyCombineManager());
        m_combine->AddRef();
        Trellick::Model::Service::ProxyCombineSettings combine;
        combine.dataDirectory = m_directory.path().toStdString();
        combine.downloadDirectory = m_downloadDirectory;
        combine.workDirectory = m_directory.filePath("combine-work").toStdString();
        combine.ffmpegPath = "/usr/bin/ffmpeg";
        combine.fileNameRule = 1;
        ASSERT_EQ(S_OK, m_combine->SetCombineSettings(combine));
        ASSERT_EQ(S_OK, m_combine->SetRepository(m_repository.Get()));
        ASSERT_NO_FATAL_FAILURE(StartCombine(*m_combine));
    }

    ComPtr<IProxyClipData> ClipRow()
    {
        const auto shot = ShotByNumber(m_number);
        const auto clips = shot ? Clips(shot->Id()) : std::vector<ComPtr<IProxyClipData>>();
        return clips.empty() ? ComPtr<IProxyClipData>() : clips.front();
    }

    ::testing::AssertionResult Combines(long long shotId)
    {
        m_combineEvents.Clear();
        if (m_combine->CombineShot(shotId, false, true) != S_OK)
            return ::testing::AssertionFailure() << "the combine was refused";
        const std::string combined = std::to_string(shotId) + " Combined";
        const std::string failed = std::to_string(shotId) + " Error";
        const auto ended = [&](const std::string& line) {
            const auto lines = m_combineEvents.Lines();
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        // ffmpeg's runs end by themselves; the limit only ends a test whose combine hangs.
        if (!WaitFor([&] { return ended(combined) || ended(failed); }, std::chrono::minutes(5)) || !ended(combined))
            return ::testing::AssertionFailure() << ::testing::PrintToString(m_combineEvents.Lines());
        return ::testing::AssertionSuccess();
    }

    const DataSet m_data{SimulatedService::DataDir()};
    int m_number = 0;
    QJsonObject m_source;
    std::string m_video;
    QString m_served;
    ComPtr<ProxyCombineManager> m_combine;
};

TEST_F(ClipJudgeEndToEndTest, ContainersThatPlayersReadAreKeptAndCombinedAndPagesAreRefused)
{
    const auto& containers = MediaVariants::Containers();
    ASSERT_FALSE(containers.empty()) << "ffmpeg made no files";
    OwnSimulatedService server(m_served.toStdString());
    ASSERT_FALSE(server.Url().empty());
    ASSERT_NO_FATAL_FAILURE(StartServices(server.Url()));
    ASSERT_FALSE(server.Admin(HttpRequestType::POST, "faults", "GET " + m_video + "=typed:text/plain").isNull());
    for (const auto& input : containers)
    {
        SCOPED_TRACE(input.name);
        ASSERT_NO_FATAL_FAILURE(Serve(input.bytes));
        const size_t asked = server.Requests(m_video).size();
        m_listener.Clear();
        // A forced request: the clip starts over from its first byte.
        ASSERT_EQ(S_OK, m_manager->DownloadShot(m_number, false, true));
        ASSERT_TRUE(m_listener.WaitForStatus(m_number, DownloadStatus::Downloaded));
        const auto clip = ClipRow();
        EXPECT_EQ(ClipStatus::Downloaded, clip->Status());
        EXPECT_TRUE(ReadFile(m_downloadDirectory + "/" + clip->AssetPath()) == input.bytes.toStdString())
            << "the file differs from the served bytes";
        EXPECT_EQ(asked + 1, server.Requests(m_video).size()) << "recorded at its first request";
        EXPECT_TRUE(Combines(ShotByNumber(m_number)->Id()));
    }

    ASSERT_FALSE(server.Admin(HttpRequestType::DELETE, "faults").isNull());
    for (const auto& input : MediaVariants::Pages())
    {
        SCOPED_TRACE(input.name);
        ASSERT_NO_FATAL_FAILURE(Serve(input.bytes));
        const size_t asked = server.Requests(m_video).size();
        const long long shotId = ShotByNumber(m_number)->Id();
        ASSERT_EQ(S_OK, m_manager->DownloadShot(m_number, false, true));
        // The clip failed and waits its pause.
        ASSERT_TRUE(WaitFor([&] {
            return m_pManager->RetryPauses().DueAt(shotId) != ClipRetryPauses::Clock::time_point();
        }));
        const auto clip = ClipRow();
        const std::string local = m_downloadDirectory + "/" + clip->AssetPath();
        ASSERT_FALSE(std::string(clip->AssetPath()).empty());
        EXPECT_NE(ClipStatus::Downloaded, clip->Status());
        EXPECT_EQ(0, clip->DownloadSize());
        EXPECT_FALSE(FileExists(local));
        EXPECT_NE(ShotStatus::Downloaded, ShotByNumber(m_number)->Status());
        EXPECT_EQ(asked + 1, server.Requests(m_video).size());

        // Recorded by an earlier build that did not judge it: the combine puts it back.
        WriteFile(local, input.bytes.toStdString());
        SetClip(clip->Id(), ClipStatus::Downloaded, input.bytes.size(), input.bytes.size(), clip->AssetPath());
        m_combineEvents.Clear();
        ASSERT_TRUE(CombineFails(*m_combine, shotId));
        EXPECT_EQ(ClipStatus::None, ClipRow()->Status());
        EXPECT_FALSE(FileExists(local));
    }
}

} // namespace
