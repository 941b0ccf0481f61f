#include <QDir>
#include <QDirIterator>
#include <QJsonArray>

#include "ClipDownloaderFixture.h"
#include "Path.h"
#include "Service/Download/DownloadFolderLock.h"
#include "Trellick/Model/ModelResult.h"

using namespace ClipDownloaderTesting;

namespace {

// Shots requested from a running download manager against a simulated
// service of the test's own, downloaded by the real clip downloaders.
class ClipDownloadEndToEndTest : public ClipDownloaderFixture
{
protected:
    void SetUp() override
    {
        ClipDownloaderFixture::SetUp();
        ASSERT_FALSE(m_server.Url().empty());
    }

    void Start(int parallel)
    {
        ProxyDownloadSettings settings = Settings(m_server.Url(), parallel);
        settings.directoryLevel1 = SaveDirectoryType::Date;
        settings.directoryLevel2 = SaveDirectoryType::Author;
        settings.directoryLevel3 = SaveDirectoryType::Device;
        m_url = m_server.Url();
        ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
        ASSERT_EQ(S_OK, m_manager->Start());
    }

    // The clip's video in the date/author/device layout.
    std::string VideoPath(int number, const QJsonObject& clip) const
    {
        const QJsonObject meta = clip.value("meta").toObject();
        const std::string date = meta.value("CreationDate").toString().left(10).remove('-').toStdString();
        const std::string author = util::Path::toFolderName(m_data.Shot(number).value("author").toString().toStdString());
        const std::string device = util::Path::toFolderName(meta.value("ModelName").toString().toStdString());
        const std::string name = clip.value("name").toString().toStdString();
        const bool avclip = clip.value("files").toObject().contains("VIDEO");
        return date + "/" + author + "/" + device + "/original/CONTENTS/" + (avclip ? "AVCLIP/" : "PROXY/") + name +
               ".MP4";
    }

    QJsonArray TrafficReports()
    {
        return QJsonDocument::fromJson(m_server.Admin(appfw::net::HttpRequestType::GET, "traffic")).array();
    }

    // Every regular file below the download directory, relative to it.
    QStringList DownloadedFiles() const
    {
        QStringList files;
        const QDir root(QString::fromStdString(m_downloadDirectory));
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << root.relativeFilePath(it.next());
        // The service's claim on the folder is no download.
        files.removeOne(Trellick::Model::Service::DownloadFolderLock::kFileName);
        return files;
    }

    OwnSimulatedService m_server;
    DataSet m_data{SimulatedService::DataDir()};
};

TEST_F(ClipDownloadEndToEndTest, ThreeShotsOfTwoClipsWithThreeDownloaders)
{
    const std::vector<int> numbers = m_data.PublishedTwoClipShots(3);
    ASSERT_EQ(3u, numbers.size());
    Start(3);
    for (int number : numbers)
        ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, true));
    for (int number : numbers)
        ASSERT_TRUE(m_listener.WaitForStatus(number, DownloadStatus::Downloaded)) << number;

    const QJsonArray reports = TrafficReports();
    EXPECT_EQ(6, reports.size());
    for (int number : numbers)
    {
        const auto shot = ShotByNumber(number);
        ASSERT_TRUE(shot);
        EXPECT_EQ(ShotStatus::Downloaded, shot->Status());
        ComPtr<IProxyDownloadShotData> row;
        EXPECT_EQ(S_OK, m_repository->GetDownloadShot(shot->Id(), &row)) << number;
        for (const QJsonObject& clip : m_data.Clips(number))
        {
            const std::string path = VideoPath(number, clip);
            const std::string served = m_data.Served(clip, "PROXY");
            EXPECT_EQ(Sha256(served), Sha256(Downloaded(path))) << path;
            const std::string resource = clip.value("name").toString().toStdString() + ".MP4";
            const auto report = std::find_if(reports.begin(), reports.end(), [&](const QJsonValue& value) {
                return value.toObject().value("resourcename").toString().toStdString() == resource;
            });
            ASSERT_NE(reports.end(), report) << resource;
            EXPECT_EQ(QString::number(served.size()), report->toObject().value("size").toString());
            EXPECT_EQ("TYPE_API_PROXY_DOWNLOAD", report->toObject().value("type").toString());
        }
    }
    EXPECT_EQ(3, CountRows("DownloadShot"));

    // Every progress event of a shot counts its two clips and stays within the whole.
    for (const ProgressEvent& event : m_listener.Progress())
    {
        EXPECT_EQ(2, event.progress.clipCount);
        EXPECT_LE(event.progress.downloadedClipCount, 2);
        EXPECT_GE(event.progress.progress, 0.0f);
        EXPECT_LE(event.progress.progress, 1.0f);
        EXPECT_GE(event.progress.bytesPerSecond, 0);
    }
}

TEST_F(ClipDownloadEndToEndTest, AuthorThatClimbsOutOfTheFolderStaysInsideTheDownloadDirectory)
{
    const int number = m_data.FindShot([](const QJsonObject& shot) {
        return shot.value("author").toString().contains("../") && !shot.value("published").isNull();
    });
    ASSERT_NE(0, number);
    Start(2);
    ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, true));
    ASSERT_TRUE(m_listener.WaitForStatus(number, DownloadStatus::Downloaded));

    const QJsonObject clip = m_data.Clips(number)[0];
    EXPECT_EQ(Sha256(m_data.Served(clip, "PROXY")), Sha256(Downloaded(VideoPath(number, clip))));
    // Nothing lies beside the download directory, and every file lies below
    // one folder for the shot.
    const QDir parent = QFileInfo(QString::fromStdString(m_downloadDirectory)).dir();
    for (const QString& entry : parent.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        EXPECT_TRUE(entry == "download" || entry == "work" || entry.startsWith("ProxyDB")) << entry.toStdString();
    const QStringList files = DownloadedFiles();
    EXPECT_EQ(4, files.size());
    for (const QString& file : files)
        EXPECT_FALSE(file.startsWith("..")) << file.toStdString();
}

// A clip whose file list answers 404 or 410 is its shot's outcome: that shot
// is suspended (the row says Canceled), the other shots still download, and no
// error event tells of a failure of the network, which would stop them all.
TEST_F(ClipDownloadEndToEndTest, ClipTheServiceNoLongerHasSuspendsOnlyItsShot)
{
    std::vector<int> numbers;
    for (int number = 1001; numbers.size() < 4 && number < 1100; ++number)
    {
        if (!m_data.Shot(number).isEmpty() && !m_data.Shot(number).value("published").isNull())
            numbers.push_back(number);
    }
    ASSERT_EQ(4u, numbers.size());
    const std::vector<std::pair<int, const char*>> goneClips = {{numbers[0], "404"}, {numbers[1], "410"}};
    for (const auto& gone : goneClips)
    {
        const int clipNumber = m_data.Clips(gone.first).front().value("number").toInt();
        ASSERT_FALSE(m_server
                         .Admin(appfw::net::HttpRequestType::POST, "faults",
                                "rest/clips/" + std::to_string(clipNumber) + "/atom=status:" + gone.second)
                         .isEmpty());
    }
    Start(2);
    for (int number : numbers)
        ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, false));

    for (size_t i = goneClips.size(); i < numbers.size(); ++i)
        EXPECT_TRUE(m_listener.WaitForStatus(numbers[i], DownloadStatus::Downloaded)) << numbers[i];
    for (const auto& gone : goneClips)
    {
        EXPECT_TRUE(m_listener.WaitForStatus(gone.first, DownloadStatus::Canceled)) << gone.first;
        const auto shot = ShotByNumber(gone.first);
        ASSERT_TRUE(shot);
        EXPECT_TRUE(shot->SuspendFlag());
        EXPECT_NE(ShotStatus::Downloaded, shot->Status());
        const int clipNumber = m_data.Clips(gone.first).front().value("number").toInt();
        EXPECT_TRUE(LogHas("(" + std::to_string(clipNumber) + ")")) << clipNumber;
    }
    EXPECT_TRUE(LogHas("Clip is no longer on Zephrant server; its shot is suspended."));
    EXPECT_EQ(std::vector<int>{}, m_listener.Errors());
}

// A clip whose file list answers 503 for ever, with a single download slot:
// after its tries the clip's run ends failed, its slot goes to the other
// shots, which download, and the clip waits its pause and is asked for again.
// The service answered: no error event stops the downloads, and the shot is
// not suspended. Once the service lists the clip's files the shot completes.
TEST_F(ClipDownloadEndToEndTest, ClipWhoseFileListKeepsFailingGivesItsSlotToTheOthersAndIsAskedForAgain)
{
    const std::vector<int> numbers = m_data.PublishedTwoClipShots(3);
    ASSERT_EQ(3u, numbers.size());
    // The first shot's first clip; a shot of two clips looks its upload date
    // up in the shot list, not in this feed.
    const std::string feed =
        "rest/clips/" + std::to_string(m_data.Clips(numbers[0]).front().value("number").toInt()) + "/atom";
    ASSERT_FALSE(m_server.Admin(appfw::net::HttpRequestType::POST, "faults", "GET " + feed + "=status:503").isEmpty());
    Start(1);
    for (int number : numbers)
        ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, false));

    // The clip's run ends after its tries, or the list is asked for on and on.
    const std::string failed = "Clip files cannot be read; the clip is tried again later.";
    WaitFor([&] { return LogHas(failed) || m_server.Requests(feed).size() >= 5; });
    ASSERT_TRUE(LogHas(failed)) << m_server.Requests(feed).size() << " requests of the file list";
    for (size_t i = 1; i < numbers.size(); ++i)
        EXPECT_TRUE(m_listener.WaitForStatus(numbers[i], DownloadStatus::Downloaded)) << numbers[i];
    const auto shot = ShotByNumber(numbers[0]);
    ASSERT_TRUE(shot);
    EXPECT_NE(ClipRetryPauses::Clock::time_point(), m_pManager->RetryPauses().DueAt(shot->Id()))
        << "the clip waits no pause";
    ASSERT_TRUE(WaitFor([&] { return m_server.Requests(feed).size() > 3; })) << "the clip was not asked for again";
    EXPECT_FALSE(Shot(shot->Id())->SuspendFlag());
    EXPECT_EQ(std::vector<int>{}, m_listener.Errors());

    m_server.Admin(appfw::net::HttpRequestType::DELETE, "faults");
    EXPECT_TRUE(m_listener.WaitForStatus(numbers[0], DownloadStatus::Downloaded));
}

// More parallel downloads than Qt opens connections to one host (six): each
// transfer still starts at once, none waits for a connection until it times
// out and is asked for again.
class ParallelDownloadTest : public ClipDownloadEndToEndTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(ParallelDownloadTest, EveryVideoIsAskedForOnce)
{
    // Each video answers late, so that all of them are under way at once.
    OwnSimulatedService server("", {"--fault", "GET ftproot/*.MP4=delay:6000"});
    ASSERT_FALSE(server.Url().empty());
    const int parallel = GetParam();
    std::vector<int> numbers;
    for (int number = 1001; static_cast<int>(numbers.size()) * 2 < parallel && number < 1100; ++number)
    {
        const QJsonObject shot = m_data.Shot(number);
        if (!shot.isEmpty() && !shot.value("published").isNull() && m_data.Clips(number).size() == 2)
            numbers.push_back(number);
    }
    ASSERT_EQ(parallel, static_cast<int>(numbers.size()) * 2);
    m_url = server.Url();
    ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(Settings(server.Url(), parallel)));
    ASSERT_EQ(S_OK, m_manager->Start());
    for (int number : numbers)
        ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, false));
    for (int number : numbers)
        ASSERT_TRUE(m_listener.WaitForStatus(number, DownloadStatus::Downloaded)) << number;

    for (int number : numbers)
    {
        for (const QJsonObject& clip : m_data.Clips(number))
        {
            const QJsonObject files = clip.value("files").toObject();
            const std::string path = files.value(files.contains("VIDEO") ? "VIDEO" : "PROXY").toObject().value("path").toString().toStdString();
            EXPECT_EQ(1u, server.Requests(path).size()) << path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Connections, ParallelDownloadTest, ::testing::Values(8, 16),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Clips"; });

} // namespace
