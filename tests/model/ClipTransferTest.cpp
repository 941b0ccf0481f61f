#include <array>
#include <filesystem>
#include <thread>

#include <QDir>
#include <QJsonArray>

#include "ClipDownloaderFixture.h"
#include "Service/Download/ResumeRecord.h"
#include "Trellick/Model/ModelResult.h"

using namespace ClipDownloaderTesting;
using appfw::net::HttpRequestType;
using Trellick::Model::Service::ResumeRecord;

namespace {

struct Request
{
    QString range;
    int status;
};

// Long enough for a transfer's few attempts, a second apart, after which a
// file that gets no further fails its clip; a run that does not end by
// itself fails the test soon.
constexpr std::chrono::seconds kFewAttempts(20);

// The clip downloader against a simulated service of the test's own, whose
// answers the test changes.
class ClipTransferTest : public ClipDownloaderFixture
{
protected:
    void SetUp() override
    {
        ClipDownloaderFixture::SetUp();
        StartServer();
    }

    void StartServer(const std::string& dataDir = "", const QStringList& args = {})
    {
        m_server.reset();
        m_server.reset(new OwnSimulatedService(dataDir, args));
        ASSERT_FALSE(m_server->Url().empty());
        UseService(m_server->Url());
    }

    void AddFault(const std::string& rule)
    {
        ASSERT_FALSE(m_server->Admin(HttpRequestType::POST, "faults", rule).isEmpty()) << rule;
    }

    // The requests for a file of the data set (its path below the base URL).
    std::vector<Request> Requests(const std::string& path)
    {
        std::vector<Request> found;
        for (const QJsonObject& entry : m_server->Requests(path))
            found.push_back({entry.value("range").toString(), entry.value("status").toInt()});
        return found;
    }

    static std::string FilePath(const QJsonObject& clip, const char* title)
    {
        return clip.value("files").toObject().value(title).toObject().value("path").toString().toStdString();
    }

    // A file feed of the clip with the entries given as (title, content type,
    // path below the service, or an address of its own when it names a scheme).
    std::string Feed(const std::vector<std::array<std::string, 3>>& entries)
    {
        std::string feed = "<feed xmlns=\"http://www.w3.org/2005/Atom\">";
        for (const auto& entry : entries)
        {
            const std::string src = entry[2].find(':') != std::string::npos ? entry[2] : m_server->Url() + entry[2];
            feed += "<entry><title>" + entry[0] + "</title><content type=\"" + entry[1] + "\" src=\"" + src +
                    "\"/></entry>";
        }
        return feed + "</feed>";
    }

    // A two-clip shot of the data set registered; its first clip.
    long long FirstClip(const DataSet& data, QJsonObject& source)
    {
        const int number =
            data.FindShot([](const QJsonObject& shot) { return shot.value("clips").toArray().size() == 2; });
        source = data.Clips(number)[0];
        m_shotId = RegisterShot(data, number);
        return Clips(m_shotId)[0]->Id();
    }

    // Runs the clip as Run does, stopped after limit.
    HRESULT RunWithin(long long clipId, std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        return Run(clipId, [deadline] { return std::chrono::steady_clock::now() >= deadline; });
    }

    int LogCount(const std::string& text)
    {
        int count = 0;
        for (const auto& line : m_pLog->Lines())
            count += line.message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::string VideoPath(const QJsonObject& clip) const
    {
        return m_downloadDirectory + "/original/CONTENTS/PROXY/" + clip.value("name").toString().toStdString() + ".MP4";
    }

    std::unique_ptr<OwnSimulatedService> m_server;
    DataSet m_data{SimulatedService::DataDir()};
    long long m_shotId = 0;
};

// A partly downloaded video resumes from where the file on disk ends, and only
// when the version of its bytes is recorded (as a stop, a crash or a kill
// leaves it): without a record the size on disk proves nothing, and the whole
// file is fetched again, also when the service's file changed meanwhile.
TEST_F(ClipTransferTest, ResumeAsksFromTheEndOfTheFileOnDiskOfARecordedVersion)
{
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    const std::string served = m_data.Served(source, "PROXY");
    std::string changed = served;
    for (char& byte : changed)
        byte = static_cast<char>(~byte);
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

TEST_F(ClipTransferTest, FileListsTheClipCannotBeStoredFromFailAndTheClipIsRetried)
{
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    const std::string feedPath = "rest/clips/" + std::to_string(source.value("number").toInt()) + "/atom";
    const std::string clip = FilePath(source, "CLIP");
    const std::string proxy = FilePath(source, "PROXY");
    const struct
    {
        const char* name;
        std::string feed;
    } cases[] = {
        {"no files", Feed({})},
        {"proxy without its document", Feed({{"PROXY", "video/mp4", proxy}})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_server->Admin(HttpRequestType::DELETE, "faults");
        AddFault("GET " + feedPath + "=status:200:" + c.feed);
        EXPECT_EQ(MODEL_E_NOT_FOUND, Run(clipId));
        EXPECT_EQ(ClipStatus::None, Clips(m_shotId)[0]->Status());
        EXPECT_FALSE(FileExists(VideoPath(source)));
    }

    // An icon of a kind without a known extension is left out.
    m_server->Admin(HttpRequestType::DELETE, "faults");
    AddFault("GET " + feedPath + "=status:200:" +
             Feed({{"CLIP", "text/xml", clip}, {"ICON", "image/png", FilePath(source, "ICON")}, {"PROXY", "video/mp4", proxy}}));
    ASSERT_EQ(S_OK, Run(clipId));
    EXPECT_EQ(Sha256(m_data.Served(source, "PROXY")), Sha256(ReadFile(VideoPath(source))));
    EXPECT_TRUE(QDir(QString::fromStdString(m_downloadDirectory + "/original/CONTENTS/ICON")).isEmpty());
    EXPECT_TRUE(Requests(FilePath(source, "ICON")).empty());
}

// A file feed that names a file of this machine, or an address that is not
// http or https, makes the clip one whose files cannot be fetched: nothing of
// the list is fetched, the run ends at once, and the clip waits for the shot
// to be asked for again.
TEST_F(ClipTransferTest, FileListWithAnAddressOtherThanHttpIsRefusedWhole)
{
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    const std::string feedPath = "rest/clips/" + std::to_string(source.value("number").toInt()) + "/atom";
    const std::string clip = FilePath(source, "CLIP");
    const std::string proxy = FilePath(source, "PROXY");
    const std::string localVideo = m_data.Directory() + "/" + proxy;
    const std::string localDocument = m_data.Directory() + "/" + clip;
    const struct
    {
        const char* name;
        std::string feed;
    } cases[] = {
        {"video from a file of this machine", Feed({{"CLIP", "text/xml", clip}, {"PROXY", "video/mp4", "file://" + localVideo}})},
        {"document from a file of this machine",
         Feed({{"CLIP", "text/xml", "FILE://" + localDocument}, {"PROXY", "video/mp4", proxy}})},
        {"icon over ftp",
         Feed({{"CLIP", "text/xml", clip}, {"ICON", "image/jpeg", "ftp://127.0.0.1/icon.jpg"}, {"PROXY", "video/mp4", proxy}})},
        {"video from a file: address without slashes", Feed({{"CLIP", "text/xml", clip}, {"PROXY", "video/mp4", "file:" + localVideo}})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_server->Admin(HttpRequestType::DELETE, "faults");
        AddFault("GET " + feedPath + "=status:200:" + c.feed);
        const size_t feedRequests = m_server->Requests(feedPath).size();

        EXPECT_EQ(MODEL_E_NOT_FOUND, Run(clipId));
        EXPECT_EQ(feedRequests + 1, m_server->Requests(feedPath).size());
        EXPECT_EQ(ClipStatus::None, Clips(m_shotId)[0]->Status());
        EXPECT_FALSE(FileExists(VideoPath(source)));
        EXPECT_TRUE(Requests(clip).empty());
        EXPECT_TRUE(Requests(proxy).empty());
        EXPECT_TRUE(LogHas("File URL is neither http nor https. : ClipNumber=" +
                           std::to_string(source.value("number").toInt())));
    }
}

// A file list that the service answers with an error status, try after try,
// ends the clip's run after three tries, told by what the service answered:
// a clip that it no longer has (404, 410) is its shot's outcome (the shot is
// suspended and the log names the clip); any other status (503 for ever) is
// the clip's own failure, which frees its slot and waits its pause. Neither
// is a failure of the network, which would stop every download.
TEST_F(ClipTransferTest, FileListThatKeepsFailingEndsTheClipsRunAfterThreeTries)
{
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    const int clipNumber = source.value("number").toInt();
    const std::string feedPath = "rest/clips/" + std::to_string(clipNumber) + "/atom";
    const struct
    {
        const char* status;
        HRESULT result;
        bool suspended;
        const char* logLine;
    } cases[] = {
        {"404", MODEL_E_NOT_FOUND, true, "Clip is no longer on Zephrant server; its shot is suspended."},
        {"410", MODEL_E_NOT_FOUND, true, "Clip is no longer on Zephrant server; its shot is suspended."},
        {"503", E_FAIL, false, "Clip files cannot be read; the clip is tried again later."},
        {"500", E_FAIL, false, "Clip files cannot be read; the clip is tried again later."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.status);
        m_server->Admin(HttpRequestType::DELETE, "faults");
        AddFault("GET " + feedPath + "=status:" + c.status);
        SetClip(clipId, ClipStatus::None, 0, 0);
        auto shot = Shot(m_shotId);
        shot->SetSuspendFlag(false);
        ASSERT_EQ(S_OK, m_repository->UpdateShot(m_shotId, shot, nullptr, 0));
        const size_t feedRequests = m_server->Requests(feedPath).size();
        // The lines that tell the outcome and name the clip.
        const std::string clip = "Clip=" + std::to_string(clipId) + "(" + std::to_string(clipNumber) + ")";
        const auto told = [&] {
            int count = 0;
            for (const auto& line : m_pLog->Lines())
                count += line.message.find(c.logLine) != std::string::npos && line.message.find(clip) != std::string::npos;
            return count;
        };
        const int toldBefore = told();

        EXPECT_EQ(c.result, RunWithin(clipId, kFewAttempts));
        EXPECT_EQ(feedRequests + 3, m_server->Requests(feedPath).size());
        EXPECT_EQ(c.suspended, Shot(m_shotId)->SuspendFlag());
        EXPECT_EQ(ClipStatus::None, Clips(m_shotId)[0]->Status());
        EXPECT_EQ(toldBefore + 1, told());
    }
}

// A file that cannot be fetched, whatever the service answers for it, fails
// its clip alone after a few attempts: the run ends (its slot goes to the
// next clip), the shot is not suspended and no failure of the network is
// reported, and the clip waits to be tried again later.
TEST_F(ClipTransferTest, FileThatFailsAgainAndAgainFailsItsClipAloneAfterAFewAttempts)
{
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    const std::string proxy = FilePath(source, "PROXY");
    for (const char* rule : {"redirect", "status:404", "status:503"})
    {
        SCOPED_TRACE(rule);
        m_server->Admin(HttpRequestType::DELETE, "faults");
        AddFault("GET " + proxy + "=" + rule);
        SetClip(clipId, ClipStatus::None, 0, 0);
        const size_t asked = Requests(proxy).size();

        ASSERT_EQ(E_FAIL, RunWithin(clipId, kFewAttempts));
        EXPECT_EQ(asked + 5, Requests(proxy).size()) << "five attempts, then the clip's failure";
        EXPECT_FALSE(Shot(m_shotId)->SuspendFlag());
        EXPECT_EQ(ClipStatus::None, Clips(m_shotId)[0]->Status());
        EXPECT_TRUE(LogHas("File transfer failed; the clip is tried again later."));
    }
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

// A clip of a shot not yet published fails like any other: once its pause is
// over it is asked for again, though the shot got no new clip meanwhile.
TEST_F(ClipTransferTest, ClipOfAShotNotYetPublishedIsAskedForAgainAfterItsPause)
{
    const int number = m_data.FindShot([](const QJsonObject& shot) {
        const QJsonArray clips = shot.value("clips").toArray();
        return !shot.value("published").isNull() && clips.size() == 1 &&
               !clips[0].toObject().value("files").toObject().contains("VIDEO");
    });
    ASSERT_NE(0, number);
    ASSERT_FALSE(m_server->Admin(HttpRequestType::POST, "shots/" + std::to_string(number) + "/publish",
                                 "{\"published\": false}")
                     .isEmpty());
    const std::string proxy = FilePath(m_data.Clips(number)[0], "PROXY");
    AddFault("GET " + proxy + "=status:503");
    const std::string failed = "File transfer failed; the clip is tried again later.";
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, false));

    ASSERT_TRUE(WaitFor([&] { return LogCount(failed) >= 1; }));
    EXPECT_TRUE(WaitFor([&] { return LogCount(failed) >= 2; }))
        << "the clip was not asked for again after its pause";
    const auto shot = ShotByNumber(number);
    ASSERT_TRUE(shot);
    EXPECT_FALSE(Shot(shot->Id())->Published());
    EXPECT_EQ(std::vector<int>{}, m_listener.Errors());
}

// Only the service's own silence is the network's failure: with the service
// away while the clip's file list is read, the clip ends after a few tries
// with the network's failure, which the window shows (and stops the
// downloads). The server of its files away while they are fetched is the
// clip's failure alone: it is tried again after its pause, with no box.
TEST_F(ClipTransferTest, OnlyTheServiceAwayEndsTheClipWithTheNetworksFailure)
{
    OwnSimulatedService files;
    ASSERT_FALSE(files.Url().empty());
    std::string filesBase = files.Url();
    filesBase.pop_back();
    files.Terminate();
    const struct
    {
        const char* away;
        QStringList args;
        bool serviceAway;
        HRESULT result;
        const char* logLine;
    } cases[] = {
        {"the service, while the file list is read", {}, true, appfw::net::AFW_NETWORK_E_CONNECTION_REFUSED, nullptr},
        {"the server of the files", {"--files-base", QString::fromStdString(filesBase)}, false, E_FAIL,
         "File transfer failed; the clip is tried again later."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.away);
        StartServer("", c.args);
        QJsonObject source;
        const long long clipId = FirstClip(m_data, source);
        if (c.serviceAway)
            m_server->Terminate();

        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(c.result,
                  Run(clipId, [&] { return std::chrono::steady_clock::now() - started > std::chrono::seconds(20); }));
        EXPECT_FALSE(Shot(m_shotId)->SuspendFlag());
        EXPECT_EQ(ClipStatus::None, Clips(m_shotId)[0]->Status());
        if (c.logLine != nullptr)
        {
            EXPECT_TRUE(LogHas(c.logLine));
        }
    }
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

TEST_F(ClipTransferTest, ShotChangesOfOthersDuringTheRunSurviveItsFinalWrite)
{
    SlowFileServer files(SimulatedService::DataDir(), 8192, 50);
    StartServer("", {"--files-base", QString::fromStdString(files.Base())});
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    auto shot = Shot(m_shotId);
    shot->SetPublished(false);
    shot->SetStatus(ShotStatus::Downloading);
    ASSERT_EQ(S_OK, m_repository->UpdateShot(m_shotId, shot, nullptr, 0));

    HRESULT result = E_FAIL;
    std::thread run([&] { result = Run(clipId); });
    // The shot list synchronisation publishes the shot while its top clip downloads.
    EXPECT_TRUE(Eventually([&] { return Clips(m_shotId)[0]->DownloadSize() > 0; }));
    shot->SetPublished(true);
    ASSERT_EQ(S_OK, m_repository->UpdateShot(m_shotId, shot, ProxyShotDataProperty::Published));
    run.join();

    ASSERT_EQ(S_OK, result);
    const auto after = Shot(m_shotId);
    EXPECT_TRUE(after->Published());
    EXPECT_EQ(ShotStatus::Downloading, after->Status());
    // What the top clip's document tells of the shot is written.
    EXPECT_EQ(source.value("global_shot_id").toString().toStdString(), after->GlobalShotID());
}

TEST_F(ClipTransferTest, FilesOnAnotherOriginAreFetchedWithoutTheAccount)
{
    OwnSimulatedService files;
    ASSERT_FALSE(files.Url().empty());
    std::string filesBase = files.Url();
    filesBase.pop_back();
    StartServer("", {"--files-base", QString::fromStdString(filesBase)});
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    const std::string document = FilePath(source, "CLIP");
    // Every request for the file, the refused ones included.
    const auto journal = [&] {
        std::vector<QJsonObject> found;
        for (const QByteArray& line : files.Admin(HttpRequestType::GET, "journal").split('\n'))
        {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value("path").toString().toStdString() == document)
                found.push_back(entry);
        }
        return found;
    };

    // Refused without the account, the transfer is tried again until the stop.
    EXPECT_EQ(S_FALSE, Run(clipId, [&] { return journal().size() >= 2; }));
    const std::vector<QJsonObject> requests = journal();
    ASSERT_GE(requests.size(), 2u);
    for (const QJsonObject& request : requests)
    {
        EXPECT_EQ(401, request.value("status").toInt());
        for (const QString& header : request.value("headers").toObject().keys())
            EXPECT_NE("authorization", header.toLower().toStdString());
    }
    EXPECT_EQ(ClipStatus::None, Clips(m_shotId)[0]->Status());
}

} // namespace
