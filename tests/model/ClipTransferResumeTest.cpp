#include <filesystem>

#include <QDir>

#include "ClipTransferFixture.h"
#include "Service/Download/ResumeRecord.h"
#include "Trellick/Model/ModelResult.h"

using namespace ClipDownloaderTesting;
using Trellick::Model::Service::ResumeRecord;

namespace {

// A partly downloaded video resumes from where the file on disk ends, and only
// when the version of its bytes is recorded (as a stop, a crash or a kill
// leaves it): without a record the size on disk proves nothing, and the whole
// file is fetched again, also when the service's file changed meanwhile.
TEST_F(ClipTransferTest, ResumeAsksFromTheEndOfTheFileOnDiskOfARecordedVersion)
{
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    const std::string served = m_data.Served(source, "PROXY");
    // What the fault "changed" serves: every byte inverted but the head of the first box.
    std::string changed = served;
    for (size_t at = 8; at < changed.size(); ++at)
        changed[at] = static_cast<char>(~changed[at]);
    const long long size = static_cast<long long>(served.size());
    ASSERT_GT(size, 5000);
    const std::string video = VideoPath(source);
    const std::string url = FilePath(source, "PROXY");
    const QString end = "bytes=" + QString::number(size) + "-";
    ProxyDownloadSettings settings = Settings(m_server->Url());
    settings.resumeDirectory = m_directory.filePath("resume").toStdString();
    ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
    const ResumeRecord record(settings.resumeDirectory, clipId);
    const std::string etag = SimulatedService::ETagOf(m_data.Directory() + "/" + url);
    ASSERT_FALSE(etag.empty());

    const struct
    {
        const char* name;
        long long onDisk; // -1: no file
        long long row;
        std::string garbage;
        bool recorded;    // the resume record names the served version
        bool changed;     // the service serves a changed file of the same size
        std::vector<Request> expected;
    } cases[] = {
        {"file and row agree", 1000, 1000, "", true, false, {{"bytes=1000-", 206}}},
        {"row behind the file", 3000, 1000, "", true, false, {{"bytes=3000-", 206}}},
        {"row ahead of the file", 1000, 3000, "", true, false, {{"bytes=1000-", 206}}},
        {"file missing", -1, 1000, "", true, false, {{"", 200}}},
        {"row says complete", size, size, "", true, false, {{"", 200}}},
        // Complete on disk, the row behind: the service has nothing more to send.
        {"file complete", size, 1000, "", true, false, {{end, 416}}},
        {"file longer than the service's", size, 1000, "garbage", true, false,
         {{"bytes=" + QString::number(size + 7) + "-", 416}, {"", 200}}},
        {"file changed since", 1000, 1000, "", true, true, {{"bytes=1000-", 200}}},
        {"no version recorded", 1000, 1000, "", false, false, {{"", 200}}},
        {"no version recorded, file changed since", 1000, 1000, "", false, true, {{"", 200}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(QString::fromStdString(video)).path()));
        std::filesystem::remove(video);
        if (c.onDisk >= 0)
            WriteFile(video, served.substr(0, static_cast<size_t>(c.onDisk)) + c.garbage);
        SetClip(clipId, ClipStatus::None, c.row, size);
        record.Remove();
        if (c.recorded)
        {
            ASSERT_TRUE(record.Save(video, etag));
        }
        m_server->Admin(HttpRequestType::DELETE, "faults");
        if (c.changed)
            AddFault("GET " + url + "=changed");
        m_server->Admin(HttpRequestType::POST, "journal/reset");

        ASSERT_EQ(S_OK, Run(clipId));

        const std::vector<Request> requests = Requests(url);
        ASSERT_EQ(c.expected.size(), requests.size());
        for (size_t i = 0; i < requests.size(); ++i)
        {
            EXPECT_EQ(c.expected[i].range, requests[i].range);
            EXPECT_EQ(c.expected[i].status, requests[i].status);
        }
        EXPECT_EQ(Sha256(c.changed ? changed : served), Sha256(ReadFile(video))) << "the file is not one version";
        EXPECT_EQ(size, Clips(m_shotId)[0]->DownloadSize());
        EXPECT_EQ(ClipStatus::Downloaded, Clips(m_shotId)[0]->Status());
        EXPECT_EQ("", record.Load(video)) << "a complete file keeps no record";
    }
    m_server->Admin(HttpRequestType::DELETE, "faults");
}

TEST_F(ClipTransferTest, EmptyFileIsCompleteWhenTheWholeOfItArrived)
{
    QTemporaryDir copy;
    std::filesystem::copy(SimulatedService::DataDir(), copy.path().toStdString(),
                          std::filesystem::copy_options::recursive);
    const DataSet data(copy.path().toStdString());
    QJsonObject source;
    const int number = data.FindShot([](const QJsonObject& shot) { return shot.value("clips").toArray().size() == 2; });
    source = data.Clips(number)[0];
    std::filesystem::resize_file(copy.path().toStdString() + "/" + FilePath(source, "BIN"), 0);
    StartServer(copy.path().toStdString());
    const long long shotId = RegisterShot(data, number);

    ASSERT_EQ(S_OK, Run(Clips(shotId)[0]->Id()));

    const std::string bin =
        m_downloadDirectory + "/original/CONTENTS/PROXY/" + source.value("name").toString().toStdString() + ".bin";
    ASSERT_TRUE(FileExists(bin));
    EXPECT_EQ(0u, std::filesystem::file_size(bin));
    EXPECT_EQ(ClipStatus::Downloaded, Clips(shotId)[0]->Status());
}

// A file whose every answer is cut a little past where it began gets no
// further in any amount that matters: it fails its clip after a few attempts
// like any file that gets no further. What it brought stays on disk with its
// version recorded, and the clip's next run resumes from there.
TEST_F(ClipTransferTest, FileThatTricklesFailsItsClipAndTheNextRunResumesIt)
{
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    ProxyDownloadSettings settings = Settings(m_server->Url());
    settings.resumeDirectory = m_directory.filePath("resume").toStdString();
    ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
    const std::string proxy = FilePath(source, "PROXY");
    const std::string served = m_data.Served(source, "PROXY");
    ASSERT_GT(served.size(), 100u * 1024);
    AddFault("GET " + proxy + "=close:1024");

    // Each attempt asks for the range after the last; Qt may send a request
    // twice by itself, which the ranges asked for leave out.
    const auto ranges = [&](size_t from) {
        std::vector<QString> asked;
        const std::vector<Request> requests = Requests(proxy);
        for (size_t i = from; i < requests.size(); ++i)
        {
            if (asked.empty() || asked.back() != requests[i].range)
                asked.push_back(requests[i].range);
        }
        return asked;
    };
    ASSERT_EQ(E_FAIL, RunWithin(clipId, kFewAttempts));
    EXPECT_EQ((std::vector<QString>{"", "bytes=1024-", "bytes=2048-", "bytes=3072-", "bytes=4096-"}), ranges(0))
        << "five attempts, then the clip's failure";
    EXPECT_EQ(ClipStatus::None, Clips(m_shotId)[0]->Status());
    EXPECT_FALSE(Shot(m_shotId)->SuspendFlag());
    EXPECT_TRUE(LogHas("File transfer failed; the clip is tried again later."));
    EXPECT_TRUE(ReadFile(VideoPath(source)) == served.substr(0, 5 * 1024));

    m_server->Admin(HttpRequestType::DELETE, "faults");
    const size_t asked = Requests(proxy).size();
    ASSERT_EQ(S_OK, RunWithin(clipId, kFewAttempts));
    EXPECT_EQ(std::vector<QString>{"bytes=5120-"}, ranges(asked));
    EXPECT_EQ(206, Requests(proxy).back().status);
    EXPECT_EQ(Sha256(served), Sha256(ReadFile(VideoPath(source))));
    EXPECT_EQ(ClipStatus::Downloaded, Clips(m_shotId)[0]->Status());
}

// A file whose answers state no size, from a service that serves no ranges,
// is never recorded downloaded, even when its answers break at the same byte
// every time and so agree: its transfer fails, the clip waits its pause and
// is asked for again, and once the service states the size the shot
// completes with the served bytes.
TEST_F(ClipTransferTest, FileOfNoStatedSizeIsNeverRecordedDownloadedAndItsClipIsRetried)
{
    const int number = m_data.FindShot([](const QJsonObject& shot) {
        const QJsonArray clips = shot.value("clips").toArray();
        return !shot.value("published").isNull() && clips.size() == 1 &&
               !clips[0].toObject().value("files").toObject().contains("VIDEO");
    });
    ASSERT_NE(0, number);
    const QJsonObject source = m_data.Clips(number)[0];
    const std::string proxy = FilePath(source, "PROXY");
    const std::string served = m_data.Served(source, "PROXY");
    AddFault("GET " + proxy + "=badchunk:" + std::to_string(served.size() / 2));
    const std::string failed = "File transfer failed; the clip is tried again later.";
    const auto downloaded = [&] {
        for (const StatusEvent& event : m_listener.Statuses())
        {
            if (event.shotNumber == number && event.status == DownloadStatus::Downloaded)
                return true;
        }
        return false;
    };
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, false));

    // Two transfers of the clip failed, the second after its pause, or the shot was taken as downloaded.
    WaitFor([&] { return LogCount(failed) >= 2 || downloaded(); });
    ASSERT_FALSE(downloaded()) << "a file of no stated size was recorded downloaded";
    ASSERT_GE(LogCount(failed), 2);
    const auto shot = ShotByNumber(number);
    ASSERT_TRUE(shot);
    EXPECT_NE(ClipStatus::Downloaded, Clips(shot->Id())[0]->Status());
    EXPECT_NE(ShotStatus::Downloaded, Shot(shot->Id())->Status());
    EXPECT_FALSE(Shot(shot->Id())->SuspendFlag());
    EXPECT_TRUE(LogHas("The server states no size of the file and serves no ranges"));
    EXPECT_EQ(std::vector<int>{}, m_listener.Errors());

    m_server->Admin(HttpRequestType::DELETE, "faults");
    ASSERT_TRUE(m_listener.WaitForStatus(number, DownloadStatus::Downloaded));
    EXPECT_EQ(Sha256(served), Sha256(Downloaded(Clips(shot->Id())[0]->AssetPath())));
}

TEST_F(ClipTransferTest, TooLittleDiskSpaceSuspendsTheShotAndKeepsThePartialVideo)
{
    SlowFileServer files(SimulatedService::DataDir(), 8192, 50);
    StartServer("", {"--files-base", QString::fromStdString(files.Base())});
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    const long long size = static_cast<long long>(m_data.Served(source, "PROXY").size());
    const std::string name = source.value("name").toString().toStdString();

    // Twice the whole file is room enough whenever the check is made.
    const auto enough = m_pManager->MakeClipDownloader<DiskSpaceDownloader>("ProxyClipDownloader(1)", 2 * size);
    EXPECT_EQ(S_OK, Run(clipId, [] { return false; }, enough.get()));

    SetClip(clipId, ClipStatus::None, 0, 0);
    const auto full = m_pManager->MakeClipDownloader<DiskSpaceDownloader>("ProxyClipDownloader(1)", 0LL);
    EXPECT_EQ(MODEL_E_STORAGE_LESS, Run(clipId, [] { return false; }, full.get()));
    EXPECT_TRUE(Shot(m_shotId)->SuspendFlag());
    EXPECT_EQ(ClipStatus::None, Clips(m_shotId)[0]->Status());
    EXPECT_TRUE(FileExists(VideoPath(source)));
    for (const std::string& other : {"CLIP/" + name + ".xml", "ICON/" + name + ".jpg", "PROXY/" + name + ".bin"})
        EXPECT_FALSE(FileExists(m_downloadDirectory + "/original/CONTENTS/" + other)) << other;
}

} // namespace
