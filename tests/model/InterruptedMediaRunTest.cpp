// A combine or a transcode whose program is killed (SIGKILL) while ffmpeg
// runs: ffmpeg ends with it, and the next start of the service removes what
// the run left and does the work again. The killed program is a copy of this
// test binary that runs the service on the test's database and folders; the
// first clip is a named pipe, so that ffmpeg stays in the middle of its run.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "EventLines.h"
#include "Service/Media/OutputJournal.h"
#include "Service/Media/ProxyCombineManager.h"
#include "Service/Media/WorkFolder.h"
#include "ShotTranscoderFixture.h"

using namespace Trellick::Model::Service;
using namespace Trellick::Model::Repository;

namespace {

constexpr const char* kChildKind = "TRELLICK_MEDIA_CHILD";

bool WaitFor(const std::function<bool()>& condition, int seconds = 60)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The fields of /proc/<pid>/stat after the command name: state, parent, ...
std::vector<std::string> StatFields(long long pid, std::string* pName = nullptr)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return {};
    const size_t open = text.find('(');
    const size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos)
        return {};
    if (pName != nullptr)
        *pName = text.substr(open + 1, close - open - 1);
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < text.size())
    {
        const size_t end = text.find(' ', at);
        fields.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return fields;
}

// A process that is gone, or has ended and waits to be reaped.
bool HasEnded(long long pid)
{
    const auto fields = StatFields(pid);
    return fields.empty() || fields[0] == "Z";
}

// The ffmpeg process that parent runs, 0 while there is none.
long long FfmpegOf(long long parent)
{
    const QDir proc("/proc");
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        bool number = false;
        const long long pid = entry.toLongLong(&number);
        std::string name;
        const auto fields = number ? StatFields(pid, &name) : std::vector<std::string>{};
        if (fields.size() > 1 && name == "ffmpeg" && std::stoll(fields[1]) == parent && fields[0] != "Z")
            return pid;
    }
    return 0;
}

std::string Env(const char* name)
{
    return qEnvironmentVariable(name).toStdString();
}

// Records the events of both services as text lines.
class Listener : public IProxyCombineEventListener, public IProxyTranscodeEventListener, public EventLines
{
public:
    HRESULT OnShotCombineStatusChanged(long long shotId, CombineStatus status, bool manual) override
    {
        return Add("combine " + std::to_string(shotId) + " " + ToCombineStatusString(status) +
                   (manual ? " manual" : ""));
    }
    HRESULT OnShotCombineStatusError(long long shotId) override { return Add("combine error " + std::to_string(shotId)); }
    HRESULT OnShotCombineProgressUpdated(long long, float) override { return S_OK; }
    HRESULT OnShotCombineError(int hr, const char*) override { return Add("combine failed " + std::to_string(hr)); }
    void OnTranscodeStateChanged(long long shotId, TranscodeStatus status) override
    {
        Add("transcode " + std::to_string(shotId) + " " + std::to_string(static_cast<int>(status)));
    }
    void OnTranscodeStateError(long long shotId) override { Add("transcode error " + std::to_string(shotId)); }
    void OnTranscodeCompleted(long long, int) override {}
    void OnTranscodeError(int hr) override { Add("transcode failed " + std::to_string(hr)); }
};

class InterruptedMediaRunTest : public ShotTranscoderFixture
{
protected:
    void SetUp() override
    {
        ShotTranscoderFixture::SetUp();
        m_combineSettings.dataDirectory = m_settings.dataDirectory;
        m_combineSettings.downloadDirectory = m_settings.downloadDirectory;
        m_combineSettings.workDirectory = Path("work/ProxyCombine");
        m_combineSettings.ffmpegPath = kFfmpeg;
        m_combineSettings.fileNameRule = 1;
        m_combiner.Attach(new ProxyCombineManager());
        m_combiner->AddRef();
        ASSERT_EQ(S_OK, m_combiner->SetRepository(m_repository.Get()));
        ASSERT_EQ(S_OK, m_combiner->SetCombineSettings(m_combineSettings));
        ASSERT_EQ(S_OK, m_combiner->SetCombineEventListener(&m_listener));
        ASSERT_EQ(S_OK, m_manager->SetTranscodeEventListener(&m_listener));
    }

    void TearDown() override
    {
        m_combiner->Stop(-1);
        if (m_child.state() != QProcess::NotRunning)
            m_child.kill();
        m_child.waitForFinished(30000);
        if (m_ffmpeg != 0 && !HasEnded(m_ffmpeg))
            ::kill(static_cast<pid_t>(m_ffmpeg), SIGKILL);
        ShotTranscoderFixture::TearDown();
    }

    // Turns the first clip of folder into a named pipe that nobody writes:
    // ffmpeg stops there until it is killed. A pipe has no size to match the
    // one the service stated, so its clip is recorded without one.
    void BlockFirstClip(const std::string& folder, long long shotId)
    {
        const std::string clip = Path("download/" + folder + "/C" + std::to_string(shotId) + "_0.MP4");
        ASSERT_EQ(0, std::rename(clip.c_str(), (clip + ".real").c_str()));
        ASSERT_EQ(0, ::mkfifo(clip.c_str(), 0600));
        m_blocked = clip;
        m_blockedShot = shotId;
        m_blockedSize = RecordFirstClipSize(shotId, 0);
    }

    void UnblockFirstClip()
    {
        ASSERT_EQ(0, std::remove(m_blocked.c_str()));
        ASSERT_EQ(0, std::rename((m_blocked + ".real").c_str(), m_blocked.c_str()));
        RecordFirstClipSize(m_blockedShot, m_blockedSize);
    }

    // Records size for the shot's first clip; the size it had.
    long long RecordFirstClipSize(long long shotId, long long size)
    {
        ComPtr<IRepositoryDataList> clips;
        EXPECT_EQ(S_OK, m_repository->GetClips(shotId, &clips));
        for (int i = 0; clips && i < clips->GetCount(); ++i)
        {
            ComPtr<IProxyClipData> clip;
            ComPtr<IRepositoryData>(clips->GetAt(i)).As(IID_IProxyClipData, clip);
            if (!clip || clip->Index() != 0)
                continue;
            const long long before = clip->ContentSize();
            clip->SetContentSize(size);
            EXPECT_EQ(S_OK, m_repository->UpdateClip(clip->Id(), clip, ProxyClipDataProperty::ContentSize));
            return before;
        }
        ADD_FAILURE() << "no first clip of shot " << shotId;
        return 0;
    }

    // Runs kind ("combine" or "transcode") of the shot in a copy of this
    // test binary, waits until its ffmpeg has created output, kills the copy
    // and tells whether its ffmpeg ended with it.
    bool KillInTheMiddle(const char* kind, long long shotId, const std::string& output)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kChildKind, kind);
        environment.insert("TRELLICK_MEDIA_DATABASE", QString::fromStdString(m_path));
        environment.insert("TRELLICK_MEDIA_ROOT", m_root.path());
        environment.insert("TRELLICK_MEDIA_SHOT", QString::number(shotId));
        m_child.setProcessEnvironment(environment);
        m_child.setProcessChannelMode(QProcess::ForwardedChannels);
        m_child.start(QFileInfo("/proc/self/exe").symLinkTarget(),
                      {"--gtest_filter=InterruptedMediaRunChild.RunsTheServiceUntilKilled"});
        EXPECT_TRUE(m_child.waitForStarted(30000));
        const long long child = m_child.processId();
        EXPECT_TRUE(WaitFor([&] { return (m_ffmpeg = FfmpegOf(child)) != 0 && QFileInfo::exists(QString::fromStdString(output)); }))
            << "no ffmpeg writing " << output;
        ::kill(static_cast<pid_t>(child), SIGKILL);
        m_child.waitForFinished(30000);
        return m_ffmpeg != 0 && WaitFor([&] { return HasEnded(m_ffmpeg); }, 30);
    }

    QStringList FilesIn(const std::string& relative)
    {
        return QDir(QString::fromStdString(Path("download/" + relative))).entryList(QDir::Files, QDir::Name);
    }

    ComPtr<ProxyCombineManager> m_combiner;
    ProxyCombineSettings m_combineSettings;
    Listener m_listener;
    QProcess m_child;
    long long m_ffmpeg = 0;
    std::string m_blocked;
    long long m_blockedShot = 0;
    long long m_blockedSize = 0;
};

// The half of the tests below that runs in the killed copy.
TEST(InterruptedMediaRunChild, RunsTheServiceUntilKilled)
{
    const std::string kind = Env(kChildKind);
    if (kind.empty())
        GTEST_SKIP() << "run by InterruptedMediaRunTest";
    const std::string root = Env("TRELLICK_MEDIA_ROOT");
    const long long shotId = std::stoll(Env("TRELLICK_MEDIA_SHOT"));
    ComPtr<appfw::db::IDatabase> database;
    ASSERT_EQ(S_OK, AppFramework_CreateInstance(appfw::db::CLSID_QtSqliteDatabase, appfw::db::IID_IDatabase,
                                                reinterpret_cast<void**>(&database)));
    ComPtr<IProxyRepository> repository;
    ASSERT_EQ(S_OK, TrellickModel_CreateInstance(CLSID_ProxyRepository, IID_IProxyRepository,
                                                 reinterpret_cast<void**>(&repository)));
    repository->SetDatabase(database);
    ASSERT_EQ(S_OK, repository->Open("", Env("TRELLICK_MEDIA_DATABASE").c_str(), "", ""));

    // Never released: the process is killed while they run.
    if (kind == "combine")
    {
        auto* pCombiner = new ProxyCombineManager();
        pCombiner->AddRef();
        ProxyCombineSettings settings;
        settings.dataDirectory = root + "/data";
        settings.downloadDirectory = root + "/download";
        settings.workDirectory = root + "/work/ProxyCombine";
        settings.ffmpegPath = "/usr/bin/ffmpeg";
        settings.fileNameRule = 1;
        ASSERT_EQ(S_OK, pCombiner->SetRepository(repository.Get()));
        ASSERT_EQ(S_OK, pCombiner->SetCombineSettings(settings));
        ASSERT_EQ(S_OK, pCombiner->Start());
        ASSERT_EQ(S_OK, pCombiner->CombineShot(shotId, true, true));
    }
    else
    {
        auto* pTranscoder = new ProxyTranscodeManager();
        pTranscoder->AddRef();
        ProxyTranscodeSettings settings;
        settings.dataDirectory = root + "/data";
        settings.downloadDirectory = root + "/download";
        settings.workDirectory = root + "/work/ProxyTranscode";
        settings.ffmpegPath = "/usr/bin/ffmpeg";
        settings.fileNameRule = 1;
        ASSERT_EQ(S_OK, pTranscoder->SetRepository(repository.Get()));
        ASSERT_EQ(S_OK, pTranscoder->SetTranscodeSettings(settings));
        ASSERT_EQ(S_OK, pTranscoder->Start());
        ASSERT_EQ(S_OK, pTranscoder->TranscodeShot(shotId, false, TransType::HLS));
    }
    std::this_thread::sleep_for(std::chrono::minutes(10));
}

// A forced new combine of a combined shot is killed: the earlier combined file
// stays, the partial one goes, and the shot is combined again as the automatic
// combine does, into the name that the partial file had.
TEST_F(InterruptedMediaRunTest, AKilledCombineIsCleanedUpAndDoneAgain)
{
    AddShot(1, "a", 2);
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Path("download/a/C1_1.MP4")),
                            QString::fromStdString(Path("download/a/S.MP4"))));
    auto row = Row(1);
    row->SetStatus(ShotStatus::Combined);
    row->SetFileName("S.MP4");
    ASSERT_EQ(S_OK, m_repository->SetDownloadShot(row));
    const qint64 earlier = QFileInfo(QString::fromStdString(Path("download/a/S.MP4"))).size();
    QFile(QString::fromStdString(Path("download/a/notes.txt"))).open(QIODevice::WriteOnly);

    BlockFirstClip("a", 1);
    EXPECT_TRUE(KillInTheMiddle("combine", 1, Path("download/a/S(1).MP4"))) << "ffmpeg outlived the program";
    EXPECT_EQ(ShotStatus::Combining, Row(1)->Status());
    UnblockFirstClip();

    ASSERT_EQ(S_OK, m_combiner->Start());
    ASSERT_TRUE(m_listener.WaitFor("combine 1 Combined"));
    EXPECT_EQ((std::vector<std::string>{"combine 1 Requested", "combine 1 Combining", "combine 1 Combined"}),
              m_listener.Lines());
    EXPECT_STREQ("S(1).MP4", Row(1)->FileName());
    EXPECT_EQ((QStringList{"C1_0.MP4", "C1_1.MP4", "S(1).MP4", "S.MP4", "notes.txt"}), FilesIn("a"));
    EXPECT_EQ(earlier, QFileInfo(QString::fromStdString(Path("download/a/S.MP4"))).size());
    EXPECT_NE(std::string::npos, Probe(Path("download/a/S(1).MP4")).find("codec_type=video"));
}

// A transcode killed while it joins the clips in its temporary folder: the
// folder goes, and the shot is transcoded again in the configured format.
TEST_F(InterruptedMediaRunTest, AKilledTranscodeIsCleanedUpAndDoneAgain)
{
    AddShot(1, "a", 2);
    BlockFirstClip("a", 1);
    EXPECT_TRUE(KillInTheMiddle("transcode", 1, Path("download/a/transcode/temp/S.MP4")))
        << "ffmpeg outlived the program";
    EXPECT_EQ(TranscodeStatus::Transcoding, Row(1)->TransStatus());
    UnblockFirstClip();

    m_settings.transType = TransType::MP4;
    ApplySettings();
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(m_listener.WaitFor("transcode 1 3"));
    EXPECT_EQ((std::vector<std::string>{"transcode 1 1", "transcode 1 2", "transcode 1 3"}), m_listener.Lines());
    EXPECT_STREQ("S.mp4", Row(1)->TranscodeFileName());
    EXPECT_EQ((QStringList{"S.mp4"}), FilesIn("a/transcode"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("download/a/transcode/temp"))));
}

// What an interrupted HLS run noted goes at the next start, and nothing else:
// not another format's recorded file, not a file of the user's, nothing
// outside the download folder, and not the file of a run whose outcome was
// recorded before the program ended.
TEST_F(InterruptedMediaRunTest, StartRemovesOnlyWhatInterruptedRunsNoted)
{
    AddShot(1, "a", 1);
    AddShot(2, "b", 1);
    const std::string transcode = Path("download/a/transcode/");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(transcode)));
    for (const char* name : {"S.mp4", "S.m3u8", "S_0000.m2ts", "S_0001.m2ts", "S_0001.m2ts.keep", "S_x.m2ts"})
        QFile(QString::fromStdString(transcode + name)).open(QIODevice::WriteOnly);
    QFile(QString::fromStdString(Path("outside.m3u8"))).open(QIODevice::WriteOnly);
    auto row = Row(1);
    row->SetTransStatus(TranscodeStatus::Transcoding);
    row->SetTranscodeType(TransType::MP4);
    row->SetTranscodeFileName("S.mp4");
    ASSERT_EQ(S_OK, m_repository->SetDownloadShot(row));
    // Shot 2's run was recorded just before the end.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("download/b/transcode"))));
    QFile(QString::fromStdString(Path("download/b/transcode/S.mxf"))).open(QIODevice::WriteOnly);
    row = Row(2);
    row->SetTransStatus(TranscodeStatus::Transcoded);
    row->SetTranscodeType(TransType::MXF);
    row->SetTranscodeFileName("S.mxf");
    ASSERT_EQ(S_OK, m_repository->SetDownloadShot(row));

    const OutputJournal journal(WorkFolder(m_settings.workDirectory, ProxyTranscodeManager::kWorkFolderName));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_settings.workDirectory + "/ProxyTranscodeManager")));
    ASSERT_EQ(S_OK, journal.Note(1, {{OutputJournal::Kind::File, transcode + "S.m3u8"},
                                     {OutputJournal::Kind::Segments, transcode + "S"},
                                     {OutputJournal::Kind::File, Path("outside.m3u8")}}));
    ASSERT_EQ(S_OK, journal.Note(2, {{OutputJournal::Kind::File, Path("download/b/transcode/S.mxf")}}));

    m_settings.ffmpegPath = FakeFfmpeg("exit 0"); // the runs done again are not looked at here
    ApplySettings();
    ASSERT_EQ(S_OK, m_manager->Start());
    EXPECT_EQ((QStringList{"S.mp4", "S_0001.m2ts.keep", "S_x.m2ts"}), FilesIn("a/transcode"));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("outside.m3u8"))));
    EXPECT_EQ((QStringList{"S.mxf"}), FilesIn("b/transcode"));
    EXPECT_EQ(0u, journal.ReadAll().count(2));
}

} // namespace
