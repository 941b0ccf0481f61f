#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include "CallBack.h"
#include "WaitFor.h"
#include "ShotTranscoderFixture.h"
#include "ThreadWakeups.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Service/ServiceStatus.h"
#include "WallClockShift.h"

using namespace Trellick::Model::Service;
using namespace Trellick::Model::Repository;

namespace {

// Records the events as text lines, e.g. "state 1 2", "completed 1 0".
class RecordingListener : public IProxyTranscodeEventListener
{
public:
    void OnTranscodeStateChanged(long long shotId, TranscodeStatus status) override
    {
        Add("state " + std::to_string(shotId) + " " + std::to_string(static_cast<int>(status)));
    }
    void OnTranscodeStateError(long long shotId) override { Add("stateError " + std::to_string(shotId)); }
    void OnTranscodeCompleted(long long shotId, int result) override
    {
        Add("completed " + std::to_string(shotId) + " " + std::to_string(result));
    }
    void OnTranscodeError(int hr) override { Add("error " + std::to_string(hr)); }

    // Waits until an event equal to line has arrived (at most 60 s).
    bool WaitFor(const std::string& line)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] {
            return std::find(m_events.begin(), m_events.end(), line) != m_events.end();
        });
    }

    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::move(m_events);
    }

private:
    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(line);
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

class ProxyTranscodeManagerTest : public ShotTranscoderFixture
{
protected:
    void SetUp() override
    {
        ShotTranscoderFixture::SetUp();
        ASSERT_EQ(S_OK, m_manager->SetTranscodeEventListener(&m_listener));
    }

    void SetRow(long long shotId, ShotStatus status, TranscodeStatus transStatus)
    {
        auto row = Row(shotId);
        row->SetStatus(status);
        row->SetTransStatus(transStatus);
        ASSERT_EQ(S_OK, m_repository->SetDownloadShot(row));
    }

    RecordingListener m_listener;
};

TEST(ProxyTranscodeFileList, EditsOneEntryPerFormat)
{
    struct Case
    {
        bool remove;
        int type;
        const char* list;
        const char* fileName;
        const char* expected;
    };
    const Case cases[] = {
        {false, 2, "", "c.mp4", "c.mp4"},
        {false, 2, "a.m3u8,b.mp4", "c.mp4", "a.m3u8,c.mp4"},
        {false, 2, "b.mp4,a.m3u8", "c.mp4", "a.m3u8,c.mp4"},
        {false, 2, "b.mp4", "c.mp4", "c.mp4"},
        {true, 2, "b.mp4", nullptr, ""},
        {true, 1, "a.m3u8,b.mp4", nullptr, "b.mp4"},
        {true, 0, "a.m3u8,b.mp4", nullptr, "b.mp4"},
        {false, 3, "a.m3u8,,b.mxf", "c.m3u8", "b.mxf,c.m3u8"},
        {true, 4, "", nullptr, ""},
        {false, 4, "", nullptr, ""},
        // Entries belong to the format their names end in.
        {false, 2, "promo.mp4.mxf,a.m3u8", "promo.mp4.mp4", "promo.mp4.mxf,a.m3u8,promo.mp4.mp4"},
        {true, 2, "promo.mp4.mxf,b.mp4", nullptr, "promo.mp4.mxf"},
        {false, 1, "x.m3u8.mp4,y.m3u8", "z.m3u8", "x.m3u8.mp4,z.m3u8"},
        {true, 4, "S.MXF,S.mxf", nullptr, "S.MXF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ProxyTranscodeManager::GetRegistTranscodeFileName(
                                  c.remove, static_cast<TransType>(c.type), c.list, c.fileName))
            << c.list << " " << c.type;
}

TEST_F(ProxyTranscodeManagerTest, RefusesBadSettingsAndCallsInTheWrongState)
{
    auto bad = m_settings;
    bad.fileNameRule = 0;
    EXPECT_EQ(MODEL_E_SETTINGS, m_manager->SetTranscodeSettings(bad));
    bad.fileNameRule = 4;
    EXPECT_EQ(MODEL_E_SETTINGS, m_manager->SetTranscodeSettings(bad));
    bad = m_settings;
    bad.workDirectory.clear();
    EXPECT_EQ(MODEL_E_SETTINGS, m_manager->SetTranscodeSettings(bad));
    bad = m_settings;
    bad.ffmpegPath.clear();
    EXPECT_EQ(S_OK, m_manager->SetTranscodeSettings(bad));
    ApplySettings();

    AddShot(1, "a", 1);
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_manager->TranscodeShot(1, false, TransType::MP4));
    EXPECT_EQ(0, m_manager->QueuedCount());
    EXPECT_EQ(TranscodeStatus::None, Row(1)->TransStatus());

    HRESULT created = E_FAIL;
    Unknown* pCreated = ProxyTranscodeManager::CreateInstance(nullptr, &created);
    EXPECT_EQ(S_OK, created);
    ComPtr<Trellick::Model::Repository::IRepositorySetter> setter;
    EXPECT_EQ(S_OK, pCreated->NonDelegatingQueryInterface(IID_IRepositorySetter, reinterpret_cast<void**>(&setter)));
    setter.Reset();

    ComPtr<IProxyTranscodeManager> manager;
    ASSERT_EQ(S_OK, m_manager->QueryInterface(IID_IProxyTranscodeManager, reinterpret_cast<void**>(&manager)));
    ASSERT_EQ(S_OK, manager->Start());
    EXPECT_EQ(E_INVALIDARG, manager->TranscodeShot(1, false, static_cast<TransType>(3)));
    EXPECT_EQ(TranscodeStatus::None, Row(1)->TransStatus());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(m_settings.workDirectory)).isDir());
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_manager->SetRepository(nullptr));
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_manager->SetTranscodeEventListener(nullptr));
    EXPECT_EQ(MODEL_E_NOT_FOUND, manager->TranscodeShot(99, false, TransType::MP4));
    EXPECT_EQ(S_OK, manager->Stop(-1));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(m_settings.workDirectory)));
}

// Requests while stopped go straight through the request step: a second one
// for a pending shot is ignored, one for a shot being combined waits.
TEST_F(ProxyTranscodeManagerTest, AcceptsIgnoresOrHoldsBackRequests)
{
    AddShot(1, "a", 1);
    AddShot(2, "b", 1);
    SetRow(2, ShotStatus::Combining, TranscodeStatus::None);

    EXPECT_EQ(S_OK, m_manager->AddShotTranscodeRequest(1, false, true, TransType::MP4));
    EXPECT_EQ(TranscodeStatus::Requested, Row(1)->TransStatus());
    EXPECT_EQ(S_OK, m_manager->AddShotTranscodeRequest(1, false, true, TransType::MXF));
    EXPECT_EQ(1, m_manager->QueuedCount());

    EXPECT_EQ(S_FALSE, m_manager->AddShotTranscodeRequest(2, true, true, TransType::HLS));
    EXPECT_EQ(TranscodeStatus::None, Row(2)->TransStatus());
    EXPECT_EQ(1, m_manager->WaitingCount());
    EXPECT_EQ(std::vector<std::string>{"state 1 1"}, m_listener.Take());
}

// MP4 and then MXF accumulate on the row; a new MP4 run moves its entry to
// the end; a failing run removes its format again and reports the error.
TEST_F(ProxyTranscodeManagerTest, RecordsEachFormatOnTheRow)
{
    AddShot(1, "a", 2);
    ASSERT_EQ(S_OK, m_manager->Start());

    ASSERT_EQ(S_OK, m_manager->TranscodeShot(1, false, TransType::MP4));
    ASSERT_TRUE(m_listener.WaitFor("completed 1 0"));
    EXPECT_EQ((std::vector<std::string>{"state 1 1", "state 1 2", "state 1 3", "completed 1 0"}), m_listener.Take());
    ASSERT_EQ(S_OK, m_manager->TranscodeShot(1, false, TransType::MXF));
    ASSERT_TRUE(m_listener.WaitFor("completed 1 0"));
    m_listener.Take();
    auto row = Row(1);
    EXPECT_EQ(TranscodeStatus::Transcoded, row->TransStatus());
    EXPECT_EQ(6, row->TranscodeType());
    EXPECT_STREQ("S.mp4,S.mxf", row->TranscodeFileName());

    ASSERT_EQ(S_OK, m_manager->TranscodeShot(1, false, TransType::MP4));
    ASSERT_TRUE(m_listener.WaitFor("completed 1 0"));
    m_listener.Take();
    EXPECT_STREQ("S.mxf,S_1.mp4", Row(1)->TranscodeFileName());

    m_settings.ffmpegPath = FakeFfmpeg("echo 'Impossible to open input' >&2\nexec sleep 30");
    ApplySettings();
    ASSERT_EQ(S_OK, m_manager->TranscodeShot(1, false, TransType::MXF));
    ASSERT_TRUE(m_listener.WaitFor("error " + std::to_string(MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN)));
    EXPECT_EQ((std::vector<std::string>{"state 1 1", "state 1 2", "stateError 1",
                                        "error " + std::to_string(MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN)}),
              m_listener.Take());
    row = Row(1);
    EXPECT_EQ(TranscodeStatus::None, row->TransStatus());
    EXPECT_EQ(2, row->TranscodeType());
    EXPECT_STREQ("S_1.mp4", row->TranscodeFileName());
}

// A request held back while the shot is combined runs once the combine is
// over; a stop cancels a running transcode without an error event.
TEST_F(ProxyTranscodeManagerTest, RunsWaitingRequestsAndCancelsOnStop)
{
    AddShot(1, "a", 1);
    SetRow(1, ShotStatus::Combining, TranscodeStatus::None);
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->TranscodeShot(1, false, TransType::MP4));
    // Long enough for a pass of the waiting requests (one a second or two); a
    // pass takes the request out for a moment and puts it back.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    EXPECT_TRUE(WaitFor([&] { return m_manager->WaitingCount() == 1; }));
    EXPECT_TRUE(m_listener.Take().empty());

    SetRow(1, ShotStatus::Combined, TranscodeStatus::None);
    ASSERT_TRUE(m_listener.WaitFor("completed 1 0"));
    m_listener.Take();
    EXPECT_EQ(0, m_manager->WaitingCount());

    m_settings.ffmpegPath = FakeFfmpeg("exec sleep 30");
    ApplySettings();
    ASSERT_EQ(S_OK, m_manager->TranscodeShot(1, false, TransType::MXF));
    ASSERT_TRUE(m_listener.WaitFor("state 1 2"));
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
    EXPECT_EQ((std::vector<std::string>{"state 1 1", "state 1 2", "state 1 0"}), m_listener.Take());
    auto row = Row(1);
    EXPECT_EQ(TranscodeStatus::None, row->TransStatus());
    EXPECT_EQ(2, row->TranscodeType());
    EXPECT_STREQ("S.mp4", row->TranscodeFileName());
}

// The waiting requests are looked at again once the interval has passed on
// the machine's running time, whatever the wall clock does meanwhile.
TEST_F(ProxyTranscodeManagerTest, AWallClockSetBackHoldsNoWaitingRequestBack)
{
    AddShot(1, "a", 1);
    AddShot(2, "b", 1);
    SetRow(1, ShotStatus::Combining, TranscodeStatus::None);
    SetRow(2, ShotStatus::Combining, TranscodeStatus::None);
    ASSERT_EQ(S_OK, m_manager->Start());
    // A waiting request taken up: the waiting requests were looked at since.
    ASSERT_EQ(S_OK, m_manager->TranscodeShot(1, false, TransType::MP4));
    SetRow(1, ShotStatus::Combined, TranscodeStatus::None);
    ASSERT_TRUE(m_listener.WaitFor("completed 1 0"));

    const WallClockShift setBack(std::chrono::hours(-2));
    ASSERT_EQ(S_OK, m_manager->TranscodeShot(2, false, TransType::MP4));
    SetRow(2, ShotStatus::Combined, TranscodeStatus::None);
    EXPECT_TRUE(m_listener.WaitFor("completed 2 0")) << "the waiting request was not taken up again";
}

// Transcodes left requested or running by a program that ended are done
// again in the configured format.
TEST_F(ProxyTranscodeManagerTest, StartTranscodesInterruptedShotsAgain)
{
    AddShot(1, "a", 1);
    AddShot(2, "b", 1);
    AddShot(3, "c", 1);
    SetRow(1, ShotStatus::None, TranscodeStatus::Requested);
    SetRow(2, ShotStatus::None, TranscodeStatus::Transcoding);
    SetRow(3, ShotStatus::None, TranscodeStatus::Transcoded);
    m_settings.transType = TransType::MXF;
    ApplySettings();
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(m_listener.WaitFor("completed 1 0"));
    ASSERT_TRUE(m_listener.WaitFor("completed 2 0"));
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
    for (const long long shotId : {1, 2})
    {
        EXPECT_EQ(TranscodeStatus::Transcoded, Row(shotId)->TransStatus());
        EXPECT_EQ(TransType::MXF, Row(shotId)->TranscodeType());
        EXPECT_STREQ("S.mxf", Row(shotId)->TranscodeFileName());
    }
    EXPECT_EQ(TranscodeStatus::Transcoded, Row(3)->TransStatus());
    for (const std::string& event : m_listener.Take())
        EXPECT_TRUE(event.rfind("state 3 ", 0) != 0 && event.rfind("completed 3 ", 0) != 0) << event;
}

// Clip names holding the list separator or another format's extension
// leave one entry a format, each naming the file that was written.
TEST_F(ProxyTranscodeManagerTest, NamesWithCommasOrExtensionsKeepTheFileList)
{
    AddShot(1, "a", 1, "promo.mp4, cut");
    ASSERT_EQ(S_OK, m_manager->Start());
    for (const TransType type : {TransType::MXF, TransType::MP4, TransType::MXF})
    {
        ASSERT_EQ(S_OK, m_manager->TranscodeShot(1, false, type));
        ASSERT_TRUE(m_listener.WaitFor("completed 1 0"));
        m_listener.Take();
    }
    const auto row = Row(1);
    EXPECT_EQ(6, row->TranscodeType());
    EXPECT_STREQ("promo.mp4_ cut.mp4,promo.mp4_ cut_1.mxf", row->TranscodeFileName());
    for (const char* name : {"promo.mp4_ cut.mp4", "promo.mp4_ cut_1.mxf"})
        EXPECT_NE(std::string::npos, Probe(Path("download/a/transcode/") + name).find("codec_type=video")) << name;
}

// The service empties only its own folder of the work directory, and takes
// no work directory among the downloads.
TEST_F(ProxyTranscodeManagerTest, RemovesOnlyItsOwnWorkFolder)
{
    auto bad = m_settings;
    bad.workDirectory = m_settings.downloadDirectory + "/work";
    EXPECT_EQ(MODEL_E_SETTINGS, m_manager->SetTranscodeSettings(bad));
    bad.workDirectory = m_settings.dataDirectory;
    EXPECT_EQ(MODEL_E_SETTINGS, m_manager->SetTranscodeSettings(bad));

    const QString work = QString::fromStdString(m_settings.workDirectory);
    ASSERT_TRUE(QDir().mkpath(work));
    QFile(work + "/keep.txt").open(QIODevice::WriteOnly);
    AddShot(1, "a", 2);
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->TranscodeShot(1, false, TransType::MP4)); // joins its clips through a list
    ASSERT_TRUE(m_listener.WaitFor("completed 1 0"));
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
    EXPECT_TRUE(QFile::exists(work + "/keep.txt"));
    EXPECT_FALSE(QFileInfo::exists(work + "/ProxyTranscodeManager"));
}

// A row left Transcoding without a run behind it (a program that ended in the
// middle) takes a new request instead of ignoring it.
TEST_F(ProxyTranscodeManagerTest, ARowLeftTranscodingTakesANewRequest)
{
    AddShot(1, "a", 1);
    ASSERT_EQ(S_OK, m_manager->Start());
    SetRow(1, ShotStatus::None, TranscodeStatus::Transcoding);
    ASSERT_EQ(S_OK, m_manager->TranscodeShot(1, true, TransType::MP4));
    ASSERT_TRUE(m_listener.WaitFor("completed 1 0"));
    EXPECT_EQ((std::vector<std::string>{"state 1 1", "state 1 2", "state 1 3", "completed 1 0"}), m_listener.Take());
    EXPECT_EQ(TranscodeStatus::Transcoded, Row(1)->TransStatus());
}

// A full disk: the failed run cannot be written on the row. The request that
// follows is refused while it still cannot be; the row is set right once the
// disk takes writes again.
TEST_F(ProxyTranscodeManagerTest, AnOutcomeThatCannotBeWrittenIsWrittenLater)
{
    // No file of this process may grow while the limit is down.
    struct FileSizeLimit
    {
        FileSizeLimit() { getrlimit(RLIMIT_FSIZE, &saved); }
        void Lower()
        {
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
            rlimit none = saved;
            none.rlim_cur = 0;
            EXPECT_EQ(0, setrlimit(RLIMIT_FSIZE, &none));
        }
        void Restore() { EXPECT_EQ(0, setrlimit(RLIMIT_FSIZE, &saved)); }
        ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
        rlimit saved{};
    } limit;

    AddShot(1, "a", 1);
    const std::string go = Path("go");
    m_settings.ffmpegPath = FakeFfmpeg("while [ ! -e '" + go +
                                       "' ]; do sleep 0.05; done\necho 'x: No space left on device' >&2\nexec sleep 30");
    ApplySettings();
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->TranscodeShot(1, false, TransType::MP4));
    ASSERT_TRUE(m_listener.WaitFor("state 1 2"));

    limit.Lower();
    QFile(QString::fromStdString(go)).open(QIODevice::WriteOnly); // empty: nothing written
    ASSERT_TRUE(m_listener.WaitFor("error " + std::to_string(MODEL_E_STORAGE_LESS_TRANSCODE)));
    EXPECT_EQ(TranscodeStatus::Transcoding, Row(1)->TransStatus()) << "the disk took no write";
    EXPECT_TRUE(FAILED(m_manager->TranscodeShot(1, true, TransType::MP4))) << "not dropped without a word";
    limit.Restore();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Row(1)->TransStatus() != TranscodeStatus::None && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(TranscodeStatus::None, Row(1)->TransStatus());
    EXPECT_EQ((std::vector<std::string>{"state 1 1", "state 1 2", "state 1 0",
                                        "error " + std::to_string(MODEL_E_STORAGE_LESS_TRANSCODE)}),
              m_listener.Take());

    m_settings.ffmpegPath = kFfmpeg;
    ApplySettings();
    ASSERT_EQ(S_OK, m_manager->TranscodeShot(1, false, TransType::MP4));
    ASSERT_TRUE(m_listener.WaitFor("completed 1 0"));
}

// The listener may call the service back, on its own thread and from another
// thread that it waits for, whichever thread it hears an event on.
TEST_F(ProxyTranscodeManagerTest, ListenerMayCallTheServiceBack)
{
    class CallingBack : public RecordingListener
    {
    public:
        explicit CallingBack(ProxyTranscodeManager& manager) : m_manager(manager) {}
        void OnTranscodeStateChanged(long long shotId, TranscodeStatus status) override
        {
            if (status == TranscodeStatus::Requested || status == TranscodeStatus::Transcoding)
            {
                answers.push_back(m_manager.GetStatus());
                answers.push_back(m_manager.TranscodeShot(shotId, false, TransType::MP4));
                answers.push_back(CallsBackFromAnotherThread([this, shotId] {
                    m_manager.TranscodeShot(shotId, false, TransType::MP4);
                    m_manager.SetTranscodeSettings(m_manager.CopySettings());
                }));
            }
            RecordingListener::OnTranscodeStateChanged(shotId, status);
        }
        std::vector<int> answers;

    private:
        ProxyTranscodeManager& m_manager;
    };

    CallingBack listener(*m_manager);
    ASSERT_EQ(S_OK, m_manager->SetTranscodeEventListener(&listener));
    AddShot(1, "a", 1);
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->TranscodeShot(1, false, TransType::MP4));
    ASSERT_TRUE(listener.WaitFor("completed 1 0"));
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
    EXPECT_EQ((std::vector<std::string>{"state 1 1", "state 1 2", "state 1 3", "completed 1 0"}), listener.Take());
    const int running = static_cast<int>(ServiceStatus::Running);
    EXPECT_EQ((std::vector<int>{running, S_OK, true, running, S_OK, true}), listener.answers);
}

// With nothing to transcode the service thread sleeps (a loop of 100 ms
// turns would wake twenty times in two seconds); a request wakes it.
TEST_F(ProxyTranscodeManagerTest, AnIdleManagerSleepsUntilARequestComes)
{
    AddShot(1, "a", 1);
    ASSERT_EQ(S_OK, m_manager->Start());
    const long long wakeups = ThreadWakeups::Over("TranscodeManage", std::chrono::seconds(2));
    EXPECT_GE(wakeups, 0) << "no service thread of that name";
    EXPECT_LE(wakeups, 6);

    ASSERT_EQ(S_OK, m_manager->TranscodeShot(1, false, TransType::MP4));
    ASSERT_TRUE(m_listener.WaitFor("completed 1 0"));
}

} // namespace
