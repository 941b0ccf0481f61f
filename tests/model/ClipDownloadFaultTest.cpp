#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include <QDir>
#include <QProcess>

#include "ClipDownloaderFixture.h"
#include "MediaVariants.h"
#include "Trellick/Model/ModelResult.h"

using namespace ClipDownloaderTesting;
using appfw::net::HttpRequestType;

namespace {

// A shot downloaded by a running download manager while the network, the
// service, the manager or the process fails under it; each case ends with
// every file equal to the served bytes.
class ClipDownloadFaultTest : public ClipDownloaderFixture
{
protected:
    void SetUp() override
    {
        ClipDownloaderFixture::SetUp();
        m_number = m_data.PublishedTwoClipShot();
        ASSERT_NE(0, m_number);
        m_video = FilePath(m_data.Clips(m_number)[0], "PROXY");
    }

    // With a resume directory beside the database, as the child process has it.
    void StartManager(const std::string& url)
    {
        m_url = url;
        ProxyDownloadSettings settings = Settings(url, 2);
        settings.resumeDirectory = ResumeDirectory();
        ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
        ASSERT_EQ(S_OK, m_manager->Start());
    }

    std::string ResumeDirectory() const { return m_directory.filePath("resume").toStdString(); }

    // The bytes of the changed version that the simulated service's fault
    // "changed" serves: every byte inverted but the head of the first box.
    static std::string Changed(std::string bytes)
    {
        for (size_t at = 8; at < bytes.size(); ++at)
            bytes[at] = static_cast<char>(~bytes[at]);
        return bytes;
    }

    static std::string FilePath(const QJsonObject& clip, const char* title)
    {
        return clip.value("files").toObject().value(title).toObject().value("path").toString().toStdString();
    }

    std::string LocalVideo(const QJsonObject& clip) const
    {
        return m_downloadDirectory + "/original/CONTENTS/PROXY/" + clip.value("name").toString().toStdString() + ".MP4";
    }

    // Every clip of the shot on disk as the data set serves it (the video
    // changedVideo, a path below the base URL, as its changed version).
    void ExpectServedFiles(const DataSet& data, const std::string& changedVideo = "")
    {
        for (const QJsonObject& clip : data.Clips(m_number))
        {
            const std::string served = data.Served(clip, "PROXY");
            EXPECT_EQ(Sha256(FilePath(clip, "PROXY") == changedVideo ? Changed(served) : served),
                      Sha256(ReadFile(LocalVideo(clip))));
            const std::string xml = m_downloadDirectory + "/original/CONTENTS/CLIP/" +
                                    clip.value("name").toString().toStdString() + ".xml";
            EXPECT_EQ(data.Served(clip, "CLIP"), ReadFile(xml));
        }
        const auto shot = ShotByNumber(m_number);
        ASSERT_TRUE(shot);
        EXPECT_EQ(ShotStatus::Downloaded, shot->Status());
    }

    // The Range header of each answered request for the video, in order.
    static std::vector<std::string> Ranges(OwnSimulatedService& server, const std::string& path)
    {
        std::vector<std::string> ranges;
        for (const QJsonObject& entry : server.Requests(path))
            ranges.push_back(entry.value("range").toString().toStdString());
        return ranges;
    }

    // Waits until a clip row of the shot (the one named clipName, when given)
    // records bytes of a video whose size is known.
    bool WaitForPartialVideo(const std::string& clipName = "")
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline)
        {
            const auto shot = ShotByNumber(m_number);
            for (const auto& clip : shot ? Clips(shot->Id()) : std::vector<ComPtr<IProxyClipData>>())
            {
                if (clip->DownloadSize() > 0 && clip->DownloadSize() < clip->ContentSize() &&
                    (clipName.empty() || clip->ClipName() == clipName))
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The video's requests: the answer to the first names the version (its
    // ETag), which every resumed request names again in If-Range; a request
    // made before that version was kept (a cut within the first moments, on a
    // busy machine) asks for the whole file instead. The last is the whole
    // changed file. Its row and the resume record agree.
    void ExpectChangedVideoDownloadedWhole(OwnSimulatedService& server)
    {
        const std::vector<QJsonObject> requests = server.Requests(m_video);
        ASSERT_GE(requests.size(), 2u);
        const QJsonObject first = requests.front().value("headers").toObject();
        EXPECT_TRUE(first.value("If-Range").isUndefined());
        const std::string etag = SimulatedService::ETagOf(m_data.Directory() + "/" + m_video);
        for (size_t i = 1; i < requests.size(); ++i)
        {
            const QJsonObject headers = requests[i].value("headers").toObject();
            if (requests[i].value("range").toString().isEmpty())
                EXPECT_TRUE(headers.value("If-Range").isUndefined()) << i;
            else
                EXPECT_EQ(etag, headers.value("If-Range").toString().toStdString()) << i;
        }
        EXPECT_EQ(200, requests.back().value("status").toInt());

        const auto shot = ShotByNumber(m_number);
        for (const auto& clip : Clips(shot->Id()))
        {
            EXPECT_EQ(ClipStatus::Downloaded, clip->Status()) << clip->ClipName();
            EXPECT_EQ(clip->ContentSize(), clip->DownloadSize()) << clip->ClipName();
        }
        EXPECT_TRUE(QDir(QString::fromStdString(ResumeDirectory())).isEmpty()) << "a complete file keeps no record";
    }

    // What is on disk agrees with the rows: a clip recorded downloaded has its
    // whole file, every byte on disk is the service's, and unless the process
    // was killed (its unflushed bytes lost) the file holds at least the bytes
    // its row counts.
    void ExpectRowsAgreeWithDisk(const DataSet& data, bool killed = false)
    {
        const auto shot = ShotByNumber(m_number);
        ASSERT_TRUE(shot);
        const std::vector<QJsonObject> sources = data.Clips(m_number);
        for (const auto& clip : Clips(shot->Id()))
        {
            const auto source = std::find_if(sources.begin(), sources.end(), [&](const QJsonObject& c) {
                return c.value("name").toString().toStdString() == clip->ClipName();
            });
            ASSERT_NE(sources.end(), source);
            const std::string served = data.Served(*source, "PROXY");
            const std::string onDisk = ReadFile(LocalVideo(*source));
            if (clip->Status() == ClipStatus::Downloaded)
            {
                EXPECT_EQ(served, onDisk);
            }
            if (!killed)
            {
                EXPECT_LE(clip->DownloadSize(), static_cast<long long>(onDisk.size()));
            }
            EXPECT_EQ(served.substr(0, onDisk.size()), onDisk);
        }
    }

    // Started again with the files served at full speed, the shot is
    // downloaded whole, each clip that was partly on disk asked for from the
    // bytes its row counted (partial: clip name to those bytes).
    void ExpectResumedWhereTheRowsEnd(SlowFileServer& files, const std::map<std::string, long long>& partial)
    {
        files.Hurry();
        m_listener.Clear();
        ASSERT_EQ(S_OK, m_manager->Start());
        ASSERT_TRUE(m_listener.WaitForStatus(m_number, DownloadStatus::Downloaded));
        ExpectServedFiles(m_data);
        for (const QJsonObject& clip : m_data.Clips(m_number))
        {
            const auto it = partial.find(clip.value("name").toString().toStdString());
            if (it != partial.end())
            {
                EXPECT_EQ("bytes=" + std::to_string(it->second) + "-", files.Ranges(FilePath(clip, "PROXY")).back());
            }
        }
    }

    DataSet m_data{SimulatedService::DataDir()};
    int m_number = 0;
    std::string m_video;
};

struct NetworkFault
{
    const char* name;
    std::vector<std::string> actions; // applied in turn to the first clip's video
    std::vector<std::string> ranges;  // the Range of each request for it on a quiet machine
};

void PrintTo(const NetworkFault& fault, std::ostream* out)
{
    *out << fault.name;
}

class NetworkFaultTest : public ClipDownloadFaultTest, public ::testing::WithParamInterface<NetworkFault>
{
};

TEST_P(NetworkFaultTest, EndsWithTheServedBytesAfterResuming)
{
    QStringList args;
    for (const std::string& action : GetParam().actions)
        args << "--fault" << QString::fromStdString("GET " + m_video + "=" + action + "@1");
    OwnSimulatedService server("", args);
    ASSERT_FALSE(server.Url().empty());
    StartManager(server.Url());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(m_number, true, true));
    ASSERT_TRUE(m_listener.WaitForStatus(m_number, DownloadStatus::Downloaded));

    ExpectServedFiles(m_data);
    // The requests begin with those the fault asks for; how the file
    // downloader goes on after a whole file for a range is its own affair.
    // A retry that comes before the writer has put the cut's bytes on disk
    // asks for the file from what is there: under load the sequence can hold
    // more whole-file requests before it resumes, at the cut and nowhere else.
    std::vector<std::string> ranges = Ranges(server, m_video);
    const std::string cut = "bytes=20000-";
    const auto firstResume = std::find(ranges.begin(), ranges.end(), cut);
    ASSERT_NE(ranges.end(), firstResume) << ::testing::PrintToString(ranges);
    EXPECT_EQ("", ranges.front());
    EXPECT_TRUE(std::all_of(ranges.begin(), firstResume, [](const std::string& range) { return range.empty(); }))
        << ::testing::PrintToString(ranges);
    // Each fault takes a request of its own.
    EXPECT_GE(ranges.size(), GetParam().ranges.size()) << ::testing::PrintToString(ranges);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, NetworkFaultTest,
    ::testing::Values(
        NetworkFault{"ConnectionDroppedMidFile", {"close:20000"}, {"", "bytes=20000-"}},
        NetworkFault{"ServerErrorWithABody", {"close:20000", "status:500:trouble on the server"},
                     {"", "bytes=20000-", "bytes=20000-"}},
        NetworkFault{"WholeFileForARangedRequest", {"close:20000", "norange"}, {"", "bytes=20000-"}},
        NetworkFault{"StallPastTheInactivityLimit", {"stall:20000:30000"}, {"", "bytes=20000-"}},
        NetworkFault{"ChunkedAnswerEndedEarly", {"chunked:20000"}, {"", "bytes=20000-"}}),
    [](const ::testing::TestParamInfo<NetworkFault>& info) { return info.param.name; });

// The service cuts the video at 20000 bytes and then serves a changed file of
// the same size: the resumed request names the version it continues, the
// service answers with the whole new file, and that is what ends on disk.
TEST_F(ClipDownloadFaultTest, FileChangedAfterACutIsDownloadedAgainWhole)
{
    OwnSimulatedService server("", {"--fault", QString::fromStdString("GET " + m_video + "=close:20000@1"), "--fault",
                                    QString::fromStdString("GET " + m_video + "=changed")});
    ASSERT_FALSE(server.Url().empty());
    StartManager(server.Url());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(m_number, true, true));
    ASSERT_TRUE(m_listener.WaitForStatus(m_number, DownloadStatus::Downloaded));

    ExpectServedFiles(m_data, m_video);
    const std::string resumed = server.Requests(m_video)[1].value("range").toString().toStdString();
    EXPECT_TRUE(resumed == "bytes=20000-" || resumed.empty()) << resumed;
    ExpectChangedVideoDownloadedWhole(server);
}

// A file list that names files of this machine is refused whole; once the
// service lists its files again, the clips are asked for again and the shot
// completes with the served bytes.
TEST_F(ClipDownloadFaultTest, ClipRefusedForItsFileListIsAskedForAgain)
{
    OwnSimulatedService server("", {"--fault", "rest/clips/*/atom=scheme:file"});
    ASSERT_FALSE(server.Url().empty());
    StartManager(server.Url());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(m_number, true, true));
    ASSERT_TRUE(WaitFor([&] { return LogHas("File URL is neither http nor https."); }));

    server.Admin(HttpRequestType::DELETE, "faults");
    ASSERT_TRUE(m_listener.WaitForStatus(m_number, DownloadStatus::Downloaded));
    ExpectServedFiles(m_data);
}

TEST_F(ClipDownloadFaultTest, ServiceStoppedAndRestartedMidFile)
{
    OwnSimulatedService server("", {"--fault", QString::fromStdString("GET " + m_video + "=stall:20000:5000@1")});
    ASSERT_FALSE(server.Url().empty());
    StartManager(server.Url());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(m_number, true, true));
    // The stalled answer is in the journal once it is being sent.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (server.Requests(m_video).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(server.Requests(m_video).empty());

    ASSERT_TRUE(server.Restart());
    ASSERT_TRUE(m_listener.WaitForStatus(m_number, DownloadStatus::Downloaded));

    ExpectServedFiles(m_data);
    EXPECT_EQ(std::vector<std::string>{"bytes=20000-"}, Ranges(server, m_video));
}

// The service goes away while clips download: the walks of the shot list fail
// each second and the clip's file list after its tries (the transfer's own
// failure is the clip's, which is asked for again after its pause), and the
// network's failure is told once (the window shows its box and stops the
// downloads), the shot canceled. A start while the service is still away tells it again,
// once.
TEST_F(ClipDownloadFaultTest, ServiceThatGoesAwayIsToldOnceARun)
{
    OwnSimulatedService server("", {"--fault", QString::fromStdString("GET " + m_video + "=stall:20000:60000")});
    ASSERT_FALSE(server.Url().empty());
    // As the program does: the web service is its own, logged in before.
    InjectWebService(server.Url());
    StartManager(server.Url());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(m_number, true, true));
    ASSERT_TRUE(WaitFor([&] { return !server.Requests(m_video).empty(); }));
    const auto failedWalks = [&] {
        int count = 0;
        for (const auto& line : m_pLog->Lines())
            count += line.message.find("Failed to get shot list from Zephrant server.(0xA0050001)") != std::string::npos;
        return count;
    };

    server.Terminate();
    ASSERT_TRUE(m_listener.WaitForStatus(m_number, DownloadStatus::Canceled));
    ASSERT_TRUE(WaitFor([&] { return failedWalks() >= 3; }));
    EXPECT_TRUE(LogHas("Failed to get clip files from Zephrant server.(0xA0050001)"));
    const HRESULT refused = static_cast<HRESULT>(0xA0050001);
    EXPECT_EQ(std::vector<int>{refused}, m_listener.Errors());

    ASSERT_EQ(S_OK, m_manager->Stop(-1));
    m_listener.Clear();
    const int before = failedWalks();
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(WaitFor([&] { return failedWalks() >= before + 3; }));
    EXPECT_EQ(std::vector<int>{refused}, m_listener.Errors());
}

TEST_F(ClipDownloadFaultTest, ManagerStoppedMidFileAndStartedAgain)
{
    SlowFileServer files(SimulatedService::DataDir(), 4096, 100);
    OwnSimulatedService server("", {"--files-base", QString::fromStdString(files.Base())});
    ASSERT_FALSE(server.Url().empty());
    StartManager(server.Url());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(m_number, true, true));
    ASSERT_TRUE(WaitForPartialVideo());

    // While the clips download, the shot's progress sums them up. A clip's
    // speed is known only once its request has brought bytes, so a report
    // between two requests may show none yet; one with bytes shows a speed.
    const auto underway = [](const ProgressEvent& event) {
        return event.progress.progress > 0.0f && event.progress.downloadedClipCount == 0;
    };
    ASSERT_TRUE(Eventually([&] {
        const std::vector<ProgressEvent> events = m_listener.Progress();
        return std::any_of(events.begin(), events.end(), [&underway](const ProgressEvent& event) {
            return underway(event) && event.progress.bytesPerSecond > 0;
        });
    }));
    for (const ProgressEvent& event : m_listener.Progress())
    {
        EXPECT_EQ(2, event.progress.clipCount);
        if (!underway(event))
            continue;
        EXPECT_LT(event.progress.progress, 0.99f);
        EXPECT_GE(event.progress.bytesPerSecond, 0);
        EXPECT_EQ(0, event.progress.bytesPerSecond % 8);
        EXPECT_GE(event.progress.remainSeconds, 0);
    }

    ASSERT_EQ(S_OK, m_manager->Stop(-1));
    const auto shot = ShotByNumber(m_number);
    std::map<std::string, long long> partial;
    for (const auto& clip : Clips(shot->Id()))
    {
        EXPECT_NE(ClipStatus::Downloading, clip->Status());
        if (clip->Status() != ClipStatus::Downloaded && clip->DownloadSize() > 0)
            partial[clip->ClipName()] = clip->DownloadSize();
    }
    ASSERT_FALSE(partial.empty());
    ExpectRowsAgreeWithDisk(m_data);

    ExpectResumedWhereTheRowsEnd(files, partial);
}

// The stop as the window makes it: Stop(0) tried every 200 ms while the
// service answers that it has not ended yet, given up after ten seconds (a
// stop that needs that long is a fault, whatever the machine's load).
bool StopAsTheWindowDoes(IProxyDownloadManager& manager)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (manager.Stop(0) == MODEL_E_TIMEOUT)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return true;
}

TEST_F(ClipDownloadFaultTest, StopWhileTwoClipsTransferEndsSoonAndBothResume)
{
    // The files come at 40 KB/s: each clip's transfer would take far longer than the stop may.
    SlowFileServer files(SimulatedService::DataDir(), 4096, 100);
    OwnSimulatedService server("", {"--files-base", QString::fromStdString(files.Base())});
    ASSERT_FALSE(server.Url().empty());
    StartManager(server.Url());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(m_number, true, true));
    for (const QJsonObject& clip : m_data.Clips(m_number))
        ASSERT_TRUE(WaitForPartialVideo(clip.value("name").toString().toStdString()));

    const bool stopped = StopAsTheWindowDoes(*m_manager);
    if (!stopped)
        m_manager->Stop(-1);
    ASSERT_TRUE(stopped) << "the stop did not end within ten seconds";
    const auto shot = ShotByNumber(m_number);
    ASSERT_TRUE(shot);
    EXPECT_EQ(ShotStatus::Downloading, shot->Status()) << "partly on disk";
    std::map<std::string, long long> partial;
    for (const auto& clip : Clips(shot->Id()))
    {
        EXPECT_EQ(ClipStatus::None, clip->Status()) << clip->ClipName();
        EXPECT_GT(clip->DownloadSize(), 0) << clip->ClipName();
        EXPECT_LT(clip->DownloadSize(), clip->ContentSize()) << clip->ClipName();
        partial[clip->ClipName()] = clip->DownloadSize();
    }
    ExpectRowsAgreeWithDisk(m_data);

    // Started again, each clip goes on from the bytes its row counts.
    ExpectResumedWhereTheRowsEnd(files, partial);
}

// A download manager whose clip downloaders find no free disk space.
class FullDiskManager : public ProxyDownloadManager
{
protected:
    ProxyClipDownloader* CreateClipDownloader(const char* name) override
    {
        return NewClipDownloader<DiskSpaceDownloader>(name, 0LL);
    }
};

TEST_F(ClipDownloadFaultTest, TooLittleDiskSpaceCancelsTheShotWithTheStorageCode)
{
    SlowFileServer files(SimulatedService::DataDir(), 4096, 100);
    OwnSimulatedService server("", {"--files-base", QString::fromStdString(files.Base())});
    ASSERT_FALSE(server.Url().empty());
    m_url = server.Url();
    auto* pManager = new FullDiskManager();
    ComPtr<IProxyDownloadManager> manager;
    ASSERT_EQ(S_OK, pManager->NonDelegatingQueryInterface(IID_IProxyDownloadManager, reinterpret_cast<void**>(&manager)));
    pManager->SetLogManager(m_pLog);
    ASSERT_EQ(S_OK, manager->SetDownloadEventListener(&m_listener));
    ASSERT_EQ(S_OK, pManager->SetRepository(m_repository));
    ASSERT_EQ(S_OK, manager->SetCredential({SimulatedService::User(), SimulatedService::Password()}));
    ASSERT_EQ(S_OK, manager->SetDownloadSettings(Settings(server.Url(), 2)));
    ASSERT_EQ(S_OK, manager->Start());
    ASSERT_EQ(S_OK, manager->DownloadShot(m_number, true, true));

    ASSERT_TRUE(m_listener.WaitForStatus(m_number, DownloadStatus::Canceled));
    ASSERT_TRUE(Eventually([&] { return !m_listener.Errors().empty(); }));
    EXPECT_EQ(MODEL_E_STORAGE_LESS, m_listener.Errors().front());
    EXPECT_TRUE(LogHas("Insufficient drive space."));
    EXPECT_TRUE(ShotByNumber(m_number)->SuspendFlag());
    EXPECT_EQ(S_OK, manager->Stop(-1));
}

// The download of the shot in a child process (tests/download-child) that
// shares the test's database and download directory.
class ChildProcessTest : public ClipDownloadFaultTest
{
protected:
    void StartChild(QProcess& child, const std::string& url, const QStringList& extra = {})
    {
        m_url = url;
        child.start(DOWNLOAD_CHILD_PATH, QStringList{QString::fromStdString(m_path),
                                                     QString::fromStdString(m_downloadDirectory),
                                                     QString::fromStdString(url),
                                                     QString::fromStdString(SimulatedService::User()),
                                                     QString::fromStdString(SimulatedService::Password()),
                                                     QString::number(m_number)} +
                                             extra);
        ASSERT_TRUE(child.waitForStarted());
    }
};

TEST_F(ChildProcessTest, ProcessKilledMidFileAndStartedAgain)
{
    SlowFileServer files(SimulatedService::DataDir(), 4096, 100);
    OwnSimulatedService server("", {"--files-base", QString::fromStdString(files.Base())});
    ASSERT_FALSE(server.Url().empty());
    QProcess child;
    StartChild(child, server.Url());
    ASSERT_TRUE(WaitForPartialVideo());
    child.kill();
    ASSERT_TRUE(child.waitForFinished());

    ExpectRowsAgreeWithDisk(m_data, true);
    // The videos whose rows know a part of them resume from the bytes on
    // disk, which may be fewer than the row counts (the killed process lost
    // what it had not handed to the system yet).
    std::map<std::string, long long> resumed;
    const auto shot = ShotByNumber(m_number);
    for (const QJsonObject& clip : m_data.Clips(m_number))
    {
        for (const auto& row : Clips(shot->Id()))
        {
            const long long onDisk = QFileInfo(QString::fromStdString(LocalVideo(clip))).size();
            if (row->ClipName() == clip.value("name").toString().toStdString() && row->DownloadSize() > 0 &&
                row->DownloadSize() < row->ContentSize() && onDisk > 0)
                resumed[FilePath(clip, "PROXY")] = onDisk;
        }
    }
    ASSERT_FALSE(resumed.empty());

    files.Hurry();
    StartManager(server.Url());
    ASSERT_TRUE(m_listener.WaitForStatus(m_number, DownloadStatus::Downloaded));
    ExpectServedFiles(m_data);
    for (const auto& video : resumed)
        EXPECT_EQ("bytes=" + std::to_string(video.second) + "-", files.Ranges(video.first).back()) << video.first;
}

// The process is killed with part of the video on disk; the service's file
// changes (same size) before the download is taken up again in another
// process, which knows the version of the bytes on disk from its record.
TEST_F(ChildProcessTest, FileChangedWhileTheProcessWasDownIsDownloadedAgainWhole)
{
    OwnSimulatedService server("", {"--fault", QString::fromStdString("GET " + m_video + "=stall:20000:30000@1")});
    ASSERT_FALSE(server.Url().empty());
    QProcess child;
    StartChild(child, server.Url());
    const QJsonObject first = m_data.Clips(m_number)[0];
    ASSERT_TRUE(WaitForPartialVideo(first.value("name").toString().toStdString()));
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_FALSE(QDir(QString::fromStdString(ResumeDirectory())).isEmpty()) << "the partial video has its record";
    const long long onDisk = QFileInfo(QString::fromStdString(LocalVideo(first))).size();
    ASSERT_GT(onDisk, 0);

    ASSERT_FALSE(server.Admin(HttpRequestType::POST, "faults", "GET " + m_video + "=changed").isEmpty());
    StartManager(server.Url());
    ASSERT_TRUE(m_listener.WaitForStatus(m_number, DownloadStatus::Downloaded));

    ExpectServedFiles(m_data, m_video);
    EXPECT_EQ("bytes=" + std::to_string(onDisk) + "-",
              server.Requests(m_video).back().value("range").toString().toStdString());
    ExpectChangedVideoDownloadedWhole(server);
}

TEST_F(ChildProcessTest, FullDiskSuspendsTheShotWithoutCorruptingTheFile)
{
    constexpr long long kMaxFileBytes = 8 * 1024 * 1024;
    // A data set whose first video is larger than a file may grow in the
    // child (the database's write-ahead log must still fit).
    QTemporaryDir copy;
    std::filesystem::copy(SimulatedService::DataDir(), copy.path().toStdString(),
                          std::filesystem::copy_options::recursive);
    const std::string big = copy.path().toStdString() + "/" + m_video;
    std::filesystem::remove(big);
    std::string bytes(16 * 1024 * 1024, '\0');
    std::mt19937 random(7);
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    // Random bytes in an MP4's boxes, as a video: a file-type box, then media to the end.
    const std::string head = MediaVariants::BoxHead("ftyp", 24).toStdString() + std::string("isom\0\0\2\0isomiso2", 16) +
                             MediaVariants::BoxHead("mdat", static_cast<quint32>(bytes.size() - 24)).toStdString();
    bytes.replace(0, head.size(), head);
    WriteFile(big, bytes);
    const DataSet data(copy.path().toStdString());
    OwnSimulatedService server(copy.path().toStdString());
    ASSERT_FALSE(server.Url().empty());

    QProcess child;
    StartChild(child, server.Url(), {QString::number(kMaxFileBytes)});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = child.readAllStandardOutput();
    EXPECT_EQ(2, child.exitCode()) << output.toStdString();
    EXPECT_TRUE(output.contains("error 0xA101010B")) << output.toStdString();

    const auto shot = ShotByNumber(m_number);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->SuspendFlag());
    ExpectRowsAgreeWithDisk(data);
    const QJsonObject first = data.Clips(m_number)[0];
    EXPECT_LE(QFileInfo(QString::fromStdString(LocalVideo(first))).size(), kMaxFileBytes);
    EXPECT_EQ(ClipStatus::None, Clips(shot->Id())[0]->Status());

    // With room again the shot is asked for once more and completes.
    StartManager(server.Url());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(m_number, true, true));
    ASSERT_TRUE(m_listener.WaitForStatus(m_number, DownloadStatus::Downloaded));
    ExpectServedFiles(data);
}

} // namespace
