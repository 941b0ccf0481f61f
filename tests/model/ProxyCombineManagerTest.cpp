/*
 * Runs ProxyCombineManager, which joins the clips of a shot into one file with ffmpeg, against the
 * fixture's repository, settings and real clip files. The listener turns the manager's callbacks
 * into lines of text, and most tests follow one path: place clips and rows, start the manager,
 * request a combine, wait for a line, then compare the events, the row and the files. The listener
 * has to be set before Start, because the manager refuses a change of listener while it runs.
 * Since events arrive while the test goes on, the tests wait for a line before they look at
 * results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "CallBack.h"
#include "EventLines.h"
#include "Path.h"
#include "Repository/Proxy/ProxyDownloadShotData.h"
#include "ShotCombinerTestFixture.h"
#include "ThreadWakeups.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Service/ServiceStatus.h"

using namespace Trellick::Model::Repository;
using namespace Trellick::Model::Service;

namespace {

// Records every event as a line of text; events arrive on the service thread.
class RecordingListener : public IProxyCombineEventListener, public EventLines
{
public:
    HRESULT OnShotCombineStatusChanged(long long shotId, CombineStatus status, bool manual) override
    {
        // The manual mark is part of the line and waits compare whole lines, so waiting for "7
        // Combined" is not ended by "7 Combined manual".
        return Add(std::to_string(shotId) + " " + ToCombineStatusString(status) + (manual ? " manual" : ""));
    }
    HRESULT OnShotCombineStatusError(long long shotId) override { return Add(std::to_string(shotId) + " Error"); }
    // Progress leaves a line as well, so a test that compares the whole list of events also fails
    // when a progress event turns up in it.
    HRESULT OnShotCombineProgressUpdated(long long, float) override { return Add("progress"); }
    HRESULT OnShotCombineError(int hr, const char*) override
    {
        char text[32];
        // The cast prints a failure code, which is negative as an int, as its eight hex digits; a
        // code of 1 becomes "error 0x00000001". The text takes 16 characters and the closing null,
        // well within the buffer.
        std::snprintf(text, sizeof(text), "error 0x%08X", static_cast<unsigned>(hr));
        return Add(text);
    }
};

class ProxyCombineManagerTest : public ShotCombinerTestFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the manager used on the next line belongs to the
        // fixture.
        ShotCombinerTestFixture::SetUp();
        ASSERT_EQ(S_OK, m_manager->SetCombineEventListener(&m_listener));
    }

    // Polls every 20 ms until the condition holds, and returns false once the limit has passed.
    // The condition is tested before the clock, so one that already holds succeeds at once. The
    // steady clock keeps changes of the system time out of the limit.
    static bool WaitFor(const std::function<bool()>& condition, int ms = 30000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Searches the lines gathered since the last Clear, so an event that came before the call
    // counts too. For the same reason a test clears the listener before it repeats a request for
    // the same shot; otherwise the earlier "Combined" would end the wait at once.
    bool WaitForEvent(const std::string& event)
    {
        // ffmpeg's runs end by themselves; a loaded machine may take long to
        // run them. The limit only ends a test whose combine hangs.
        return WaitFor(
            [&] {
                // The search runs on a copy held here, so both iterators belong to the same list
                // even if the service adds lines meanwhile.
                const auto events = m_listener.Lines();
                return std::find(events.begin(), events.end(), event) != events.end();
            },
            300000);
    }

    // A shot of two real proxies placed in its folder, with the sizes their
    // downloads recorded; returns the ShotID.
    long long RealShot(const char* number, ShotStatus status = ShotStatus::None)
    {
        const auto [first, second] = ProxyPair();
        const std::string folder = std::string("shot") + number;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns the ShotID.
        EXPECT_TRUE(Place(first, folder + "/a.MP4"));
        EXPECT_TRUE(Place(second, folder + "/b.MP4"));
        const long long shotId = AddDownloadShot(number, "A", folder.c_str(), status);
        // The clips form a chain: the shot's top clip is A, A names B as the next one, and B names
        // none, which ends it. The stated sizes matter too, as a file shorter than its recorded
        // size is not combined.
        AddClip(shotId, 1, "A", "B", (folder + "/a.MP4").c_str(), SizeOf(folder + "/a.MP4"));
        AddClip(shotId, 2, "B", "", (folder + "/b.MP4").c_str(), SizeOf(folder + "/b.MP4"));
        // The clip name in the metadata becomes the name of the combined file: shot "1" gives
        // "Clip1.MP4".
        AddMetadata(shotId, ("Clip" + std::string(number)).c_str(), "", "");
        return shotId;
    }

    std::string Id(long long shotId) { return std::to_string(shotId); }

    RecordingListener m_listener;
};

// Empty pieces between slashes are skipped, so "base//Shots//12/" still gives "12". The word must
// match in case and must have something before it: "Shots/12" gives an empty number.
TEST_F(ProxyCombineManagerTest, ShotNumberIsTheLastPieceAfterShots)
{
    const struct
    {
        const char* name;
        const char* number;
    } cases[] = {
        {"http://127.0.0.1:8080/api/Shots/12", "12"},
        {"base//Shots//12/", "12"},
        {"Shots/12", ""},
        {"base/Clips/12", ""},
        {"base/shots/12", ""},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        auto row = NewRecord<IProxyDownloadShotData>(RepositoryDataType::ProxyDownloadShotData,
                                                     IID_IProxyDownloadShotData);
        row->SetName(c.name);
        EXPECT_EQ(c.number, ProxyDownloadShotData::GetShotNumber(row)) << c.name;
    }
}

TEST(ProxyCombineManagerCreateTest, AnswersItsInterfaces)
{
    HRESULT hr = E_FAIL;
    // A null outer object means that the manager is not aggregated, so the IUnknown queried below
    // is its own, and the other interfaces must be reachable from it.
    Unknown* pCreated = ProxyCombineManager::CreateInstance(nullptr, &hr);
    ASSERT_EQ(S_OK, hr);
    ComPtr<IUnknown> pUnknown;
    ASSERT_EQ(S_OK, pCreated->NonDelegatingQueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pUnknown)));
    const GUID* iids[] = {&IID_IService, &IID_INetworkService, &appfw::logging::IID_ISetLogManager,
                          &IID_IProxyCombineManager, &IID_IRepositorySetter};
    for (const GUID* pIid : iids)
    {
        ComPtr<IUnknown> pInterface;
        EXPECT_EQ(S_OK, pUnknown->QueryInterface(*pIid, reinterpret_cast<void**>(&pInterface)));
    }
    ComPtr<IProxyCombineManager> pManager;
    ASSERT_EQ(S_OK, pUnknown.As(IID_IProxyCombineManager, pManager));
    EXPECT_EQ(static_cast<int>(ServiceStatus::Stopped), pManager->GetStatus());
}

TEST_F(ProxyCombineManagerTest, CallsAreAcceptedOnlyInTheirStatus)
{
    // Before Start a request is refused for the status, without regard to whether the shot exists.
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_manager->CombineShot(1, false, false));

    const struct
    {
        // Each entry spoils one setting of an otherwise valid copy, so a refusal can be put down
        // to that setting alone. The file name rule is tried just outside both ends, with 0 and 4.
        void (*change)(ProxyCombineSettings&);
    } invalid[] = {
        {[](ProxyCombineSettings& s) { s.dataDirectory.clear(); }},
        {[](ProxyCombineSettings& s) { s.downloadDirectory.clear(); }},
        {[](ProxyCombineSettings& s) { s.workDirectory.clear(); }},
        {[](ProxyCombineSettings& s) { s.fileNameRule = 0; }},
        {[](ProxyCombineSettings& s) { s.fileNameRule = 4; }},
    };
    for (const auto& c : invalid)
    {
        ProxyCombineSettings changed = m_settings;
        // The changed name is a marker: were the refused settings taken even in part, it would
        // show up in GetCombineSettings below.
        changed.specifiedName = "changed";
        c.change(changed);
        EXPECT_EQ(MODEL_E_SETTINGS, m_manager->SetCombineSettings(changed));
        EXPECT_EQ("", m_manager->GetCombineSettings().specifiedName) << "the previous settings stay";
    }

    ComPtr<ProxyCombineManager> bare;
    bare.Attach(new ProxyCombineManager());
    // Attach takes over a pointer without adding a reference, so the one that the ComPtr gives
    // back at the end is added by hand.
    bare->AddRef();
    ASSERT_EQ(S_OK, bare->SetCombineSettings(m_settings));
    EXPECT_EQ(MODEL_E_INVALID_STATE, bare->Start()) << "no repository";
    EXPECT_EQ(static_cast<int>(ServiceStatus::Stopped), bare->GetStatus());

    ASSERT_EQ(S_OK, m_manager->Start());
    // Start creates the work directory, and Stop takes it away again below, as nothing else lies
    // in it.
    EXPECT_TRUE(QDir(QString::fromStdString(m_settings.workDirectory)).exists());
    // A running manager keeps its repository and its listener; both calls are refused until it is
    // stopped. Settings, in contrast, may change at that time.
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_manager->SetRepository(m_repository.Get()));
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_manager->SetCombineEventListener(nullptr));
    EXPECT_TRUE(FAILED(m_manager->Pause()));
    m_settings.parallelCombines = 3;
    EXPECT_EQ(S_OK, m_manager->SetCombineSettings(m_settings)) << "settings are taken while running";
    EXPECT_EQ(MODEL_E_NOT_FOUND, m_manager->CombineShot(12345, true, true));
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
    EXPECT_FALSE(QDir(QString::fromStdString(m_settings.workDirectory)).exists());
    // An unknown shot is answered by the return code alone, with no event for the listener.
    EXPECT_TRUE(m_listener.Lines().empty());
}

// Rows left queued or combining by a program that ended are combined again
// (not as the user's combine); other unfinished states are reset.
TEST_F(ProxyCombineManagerTest, StartCombinesInterruptedShotsAgainAndResetsTheRest)
{
    const ShotStatus before[] = {ShotStatus::None, ShotStatus::Requested, ShotStatus::Downloaded,
                                 ShotStatus::Combining, ShotStatus::Combined};
    std::vector<long long> ids;
    for (const ShotStatus status : before)
    {
        // The status value goes into the shot number so that the file names tell the rows apart.
        // Requested is 1 and Combining is 4, so their files are Clip101.MP4 and Clip104.MP4 below;
        // renumbering the enumeration would change these names.
        const long long shotId = RealShot(std::to_string(static_cast<int>(status) + 100).c_str(), status);
        ComPtr<IProxyDownloadShotData> row = Row(shotId);
        // A file name already in the row shows later which rows were combined again, as only those
        // get a new name. A reset to None leaves the name alone.
        row->SetFileName("kept.MP4");
        ASSERT_EQ(S_OK, m_repository->UpdateDownloadShot(shotId, row, ProxyDownloadShotDataProperty::FileName));
        ids.push_back(shotId);
    }
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(WaitForEvent(Id(ids[1]) + " Combined"));
    ASSERT_TRUE(WaitForEvent(Id(ids[3]) + " Combined"));
    const auto events = m_listener.Lines();
    for (const long long shotId : {ids[1], ids[3]})
    {
        std::vector<std::string> own;
        // Two shots are combined in this run, so the order is checked for each shot by itself. The
        // blank after the ID belongs to the prefix: without it, shot 1 would also pick up the
        // lines of shot 10.
        std::copy_if(events.begin(), events.end(), std::back_inserter(own),
                     [&](const std::string& event) { return event.rfind(Id(shotId) + " ", 0) == 0; });
        EXPECT_EQ((std::vector<std::string>{Id(shotId) + " Requested", Id(shotId) + " Combining",
                                            Id(shotId) + " Combined"}),
                  own);
    }
    // Three events for each of the two shots combined again; resetting the Downloaded row is
    // silent.
    EXPECT_EQ(6u, events.size());

    const ShotStatus after[] = {ShotStatus::None, ShotStatus::Combined, ShotStatus::None, ShotStatus::Combined,
                                ShotStatus::Combined};
    const char* names[] = {"kept.MP4", "Clip101.MP4", "kept.MP4", "Clip104.MP4", "kept.MP4"};
    for (size_t i = 0; i < ids.size(); ++i)
    {
        EXPECT_EQ(after[i], Row(ids[i])->Status()) << i;
        EXPECT_STREQ(names[i], Row(ids[i])->FileName()) << i;
    }
}

TEST_F(ProxyCombineManagerTest, CombinesRequestedShotsAndRecordsTheFile)
{
    const long long shotId = RealShot("1");
    ASSERT_EQ(S_OK, m_manager->Start());
    // The last argument marks the request as the user's own, and the mark comes back with each
    // status event of this combine.
    ASSERT_EQ(S_OK, m_manager->CombineShot(shotId, false, true));
    ASSERT_TRUE(WaitForEvent(Id(shotId) + " Combined manual"));
    EXPECT_EQ((std::vector<std::string>{Id(shotId) + " Requested manual", Id(shotId) + " Combining manual",
                                        Id(shotId) + " Combined manual"}),
              m_listener.Lines());
    EXPECT_EQ(ShotStatus::Combined, Row(shotId)->Status());
    EXPECT_STREQ("Clip1.MP4", Row(shotId)->FileName());
    // The length is read from the file on disk, so a row marked Combined without a properly joined
    // file would not pass.
    EXPECT_GT(Duration(m_settings.downloadDirectory + "/shot1/Clip1.MP4"), 3.5);

    // Combined before, without force: no new request mark, combined all the same.
    m_listener.Clear();
    ASSERT_EQ(S_OK, m_manager->CombineShot(shotId, false, false));
    EXPECT_NE(ShotStatus::Requested, Row(shotId)->Status()) << "the idle manager may have begun at once";
    ASSERT_TRUE(WaitForEvent(Id(shotId) + " Combined"));
    EXPECT_EQ((std::vector<std::string>{Id(shotId) + " Combining", Id(shotId) + " Combined"}), m_listener.Lines());
    // The first file still has the plain name, so the new one gets a number in brackets; the third
    // combine gets "(2)". Earlier results are never overwritten here, which the last check of the
    // test confirms for the first one.
    EXPECT_STREQ("Clip1(1).MP4", Row(shotId)->FileName());

    // With force it is marked requested again.
    m_listener.Clear();
    ASSERT_EQ(S_OK, m_manager->CombineShot(shotId, true, false));
    ASSERT_TRUE(WaitForEvent(Id(shotId) + " Combined"));
    EXPECT_EQ(Id(shotId) + " Requested", m_listener.Lines().front());
    EXPECT_STREQ("Clip1(2).MP4", Row(shotId)->FileName());
    EXPECT_TRUE(FilesIn("shot1").contains("Clip1.MP4"));
}

TEST_F(ProxyCombineManagerTest, FailedCombinesAreReportedAndReset)
{
    const long long missing = RealShot("2");
    // Only the file goes; the row still lists the clip as downloaded, so the loss comes to light
    // when the shot is combined.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(m_settings.downloadDirectory + "/shot2/b.MP4")));
    const long long odd = RealShot("3");
    m_settings.parallelCombines = 2;
    ApplySettings();
    ASSERT_EQ(S_OK, m_manager->Start());

    // ffmpeg cannot open a clip, or fails otherwise: a status error rather than a status.
    ASSERT_EQ(S_OK, m_manager->CombineShot(missing, false, false));
    // The error code is the last of the four lines, so once it is there the list can be compared
    // as a whole.
    ASSERT_TRUE(WaitForEvent("error 0xA1010111"));
    EXPECT_EQ((std::vector<std::string>{Id(missing) + " Requested", Id(missing) + " Combining", Id(missing) + " Error",
                                        "error 0xA1010111"}),
              m_listener.Lines());
    // After a failure the row goes back to None with no file name, so it does not look combined.
    EXPECT_EQ(ShotStatus::None, Row(missing)->Status());
    EXPECT_STREQ("", Row(missing)->FileName());

    m_listener.Clear();
    // This script ends without joining anything, which makes ffmpeg fail while both clips are in
    // order. The settings are changed with the manager running and apply to the next combine.
    m_settings.ffmpegPath = FakeFfmpeg("echo 'something odd'");
    ApplySettings();
    ASSERT_EQ(S_OK, m_manager->CombineShot(odd, false, true));
    // The clips are whole: ffmpeg's own failure.
    ASSERT_TRUE(WaitForEvent("error 0xA1010126"));
    EXPECT_EQ((std::vector<std::string>{Id(odd) + " Requested manual", Id(odd) + " Combining manual",
                                        Id(odd) + " Error", "error 0xA1010126"}),
              m_listener.Lines());
    EXPECT_EQ(ShotStatus::None, Row(odd)->Status());
}

// A shot whose clips do not make the whole chain from its top clip (its one
// clip is not the top clip, the chain names a clip it lacks, or the shot names
// no top clip) is not joined from the clips it has: not recorded as combined,
// and the window hears of it as of a clip file that cannot be opened.
TEST_F(ProxyCombineManagerTest, ShotThatLacksAClipIsNotCombined)
{
    const auto [first, second] = ProxyPair();
    const struct
    {
        const char* number;
        const char* top;
        // In "13" the shot has two clips, as many as a whole chain of two would need, but A names
        // B and the other clip is C. Counting clips would therefore not find the gap; the links
        // have to be followed from the top clip.
        std::vector<std::pair<const char*, const char*>> clips; // GlobalClipID, NextGlobalClipID
    } cases[] = {
        {"11", "A", {{"B", ""}}},
        {"12", "A", {{"A", "B"}}},
        {"13", "A", {{"A", "B"}, {"C", ""}}},
        {"14", "A", {{"B", "C"}, {"C", ""}}},
        {"15", "", {{"A", ""}}},
    };
    ASSERT_EQ(S_OK, m_manager->Start());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.number);
        m_listener.Clear();
        const std::string folder = std::string("shot") + c.number;
        const long long shotId = AddDownloadShot(c.number, c.top, folder.c_str());
        for (size_t i = 0; i < c.clips.size(); ++i)
        {
            const std::string path = folder + (i == 0 ? "/a.MP4" : "/b.MP4");
            ASSERT_TRUE(Place(i == 0 ? first : second, path));
            AddClip(shotId, static_cast<int>(i + 1), c.clips[i].first, c.clips[i].second, path.c_str());
        }
        AddMetadata(shotId, "Joined", "", "");

        ASSERT_EQ(S_OK, m_manager->CombineShot(shotId, false, true));
        // The shot is refused before ffmpeg runs; a combine that joins it
        // anyway ends otherwise, and within seconds for clips this small.
        ASSERT_TRUE(WaitFor([&] {
            for (const std::string& line : m_listener.Lines())
            {
                // Failure and success both end the wait, so a shot that is combined after all
                // fails at once in the comparison below instead of running into the time limit.
                if (line.rfind("error ", 0) == 0 || line == Id(shotId) + " Combined manual")
                    return true;
            }
            return false;
        }));
        EXPECT_EQ((std::vector<std::string>{Id(shotId) + " Requested manual", Id(shotId) + " Combining manual",
                                            Id(shotId) + " Error", "error 0xA1010111"}),
                  m_listener.Lines());
        EXPECT_EQ(ShotStatus::None, Row(shotId)->Status());
        EXPECT_STREQ("", Row(shotId)->FileName());
        // "Joined" is the clip name in the metadata, so this is the file that a combine would have
        // left in the folder.
        EXPECT_FALSE(FilesIn(folder).contains("Joined.MP4"));
    }
}

// A clip recorded downloaded whose file holds fewer bytes than the service
// stated (a transfer that once stopped short): the shot is not joined from
// it, even where ffmpeg joins the cut file without a word (its last bytes
// gone), and the window hears of it as of a clip that cannot be opened.
TEST_F(ProxyCombineManagerTest, ClipCutShortIsNotCombined)
{
    const struct
    {
        const char* number;
        const char* clip;
        // Says how many bytes to keep of the clip. Losing half and losing only the last 100 bytes
        // must both be noticed, in the first clip as well as in the last.
        long long (*keep)(long long size);
    } cases[] = {
        {"21", "a.MP4", [](long long size) { return size / 2; }},
        {"22", "b.MP4", [](long long size) { return size / 2; }},
        {"23", "b.MP4", [](long long size) { return size - 100; }},
    };
    ASSERT_EQ(S_OK, m_manager->Start());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.number);
        m_listener.Clear();
        const long long shotId = RealShot(c.number);
        const std::string clip = std::string("shot") + c.number + "/" + c.clip;
        QFile file(QString::fromStdString(m_settings.downloadDirectory + "/" + clip));
        // The cut has to follow RealShot, which records the sizes from the files as they are at
        // that time. Cut earlier, the record would match the short file and nothing would be
        // missing.
        ASSERT_TRUE(file.resize(c.keep(file.size())));

        ASSERT_EQ(S_OK, m_manager->CombineShot(shotId, false, true));
        // Either outcome ends the wait: a failure or the shot recorded combined.
        ASSERT_TRUE(WaitFor(
            [&] {
                const auto lines = m_listener.Lines();
                return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                    return line.rfind("error ", 0) == 0 || line == Id(shotId) + " Combined manual";
                });
            },
            300000));
        EXPECT_EQ((std::vector<std::string>{Id(shotId) + " Requested manual", Id(shotId) + " Combining manual",
                                            Id(shotId) + " Error", "error 0xA1010111"}),
                  m_listener.Lines());
        EXPECT_EQ(ShotStatus::None, Row(shotId)->Status());
        EXPECT_STREQ("", Row(shotId)->FileName());
        // Only the two clips may remain, so a partly joined file left behind is caught as well.
        EXPECT_EQ((QStringList{"a.MP4", "b.MP4"}), FilesIn(std::string("shot") + c.number));
    }
}

TEST_F(ProxyCombineManagerTest, SuspendedShotIsDroppedAtDispatch)
{
    const long long shotId = RealShot("4");
    ASSERT_EQ(S_OK, m_manager->Start());
    // Marked downloaded and suspended while the service runs: a request without
    // force leaves the row as it is.
    ComPtr<IProxyDownloadShotData> row = Row(shotId);
    // The row is changed after Start because Start itself resets a Downloaded row to None.
    row->SetStatus(ShotStatus::Downloaded);
    row->SetSuspendFlag(true);
    ASSERT_EQ(S_OK, m_repository->UpdateDownloadShot(shotId, row, nullptr, 0));
    ASSERT_EQ(S_OK, m_manager->CombineShot(shotId, false, true));
    // A dropped shot sends no event that could be waited for, so the manager is given half a
    // second in which it would have begun.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(m_listener.Lines().empty());
    EXPECT_EQ(ShotStatus::Downloaded, Row(shotId)->Status());
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
    // Stop leaves this row alone too, whereas it puts a shot still marked Requested back to None.
    EXPECT_EQ(ShotStatus::Downloaded, Row(shotId)->Status());
    EXPECT_EQ(2, FilesIn("shot4").size()) << "nothing was combined";
}

TEST_F(ProxyCombineManagerTest, StopKillsRunningCombinesAndResetsQueuedShots)
{
    const long long running = RealShot("5");
    const long long queued = RealShot("6");
    // exec puts sleep in the place of the shell, so killing the process ends the sleep itself.
    // Without it only the shell would be killed, and sleep would run on for its 30 seconds.
    m_settings.ffmpegPath = FakeFfmpeg("exec sleep 30");
    ApplySettings();
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->CombineShot(running, false, false));
    // The second request waits until the first shot is being combined, so that shot is sure to be
    // the running one and the other stays queued behind it.
    ASSERT_TRUE(WaitForEvent(Id(running) + " Combining"));
    ASSERT_EQ(S_OK, m_manager->CombineShot(queued, false, false));
    EXPECT_EQ(ShotStatus::Requested, Row(queued)->Status());

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
    // Well below the 30 seconds of the sleep, so a Stop that waited for ffmpeg to end by itself
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // The interrupted shot ends with the status Unknown and code 1, not with an Error line. The
    // queued shot gets no further event; its reset shows only in its row.
    EXPECT_EQ((std::vector<std::string>{Id(running) + " Requested", Id(running) + " Combining", Id(queued) + " Requested",
                                        Id(running) + " Unknown", "error 0x00000001"}),
              m_listener.Lines());
    EXPECT_EQ(ShotStatus::None, Row(running)->Status());
    EXPECT_EQ(ShotStatus::None, Row(queued)->Status());
    EXPECT_TRUE(FilesIn("shot5").filter(".MP4").size() == 2) << "only the clips are left";
}

// Shots of the service may share their first clip's identifier; combined at
// the same time, each still gets its own clips.
TEST_F(ProxyCombineManagerTest, ParallelShotsSharingTheirFirstClipCombineTheirOwnClips)
{
    const long long two = RealShot("7"); // clips A and B
    const auto [first, second] = ProxyPair();
    ASSERT_TRUE(Place(first, "shot8/c.MP4"));
    // Names A as its top clip just as the other shot does, but here A has no next clip. If the two
    // shots shared one clip list, both would be joined from the same clips.
    const long long one = AddDownloadShot("8", "A", "shot8");
    AddClip(one, 1, "A", "", "shot8/c.MP4");
    AddMetadata(one, "Clip8", "", "");

    // ffmpeg starts joining only once both lists are written.
    const QString go = m_directory.filePath("go");
    // The script holds ffmpeg back until the file "go" exists and then becomes the real ffmpeg
    // with the same arguments. This makes the two combines overlap each time, rather than by luck.
    m_settings.ffmpegPath =
        FakeFfmpeg(("while [ ! -e '" + go.toStdString() + "' ]; do sleep 0.05; done\nexec /usr/bin/ffmpeg \"$@\"").c_str());
    // Two at a time is needed here: with one, the first would wait for "go" while the second never
    // reached Combining, and the test would hang until its limit.
    m_settings.parallelCombines = 2;
    ApplySettings();
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->CombineShot(two, false, false));
    ASSERT_EQ(S_OK, m_manager->CombineShot(one, false, false));
    ASSERT_TRUE(WaitForEvent(Id(two) + " Combining"));
    ASSERT_TRUE(WaitForEvent(Id(one) + " Combining"));
    QFile(go).open(QIODevice::WriteOnly);

    ASSERT_TRUE(WaitForEvent(Id(two) + " Combined"));
    ASSERT_TRUE(WaitForEvent(Id(one) + " Combined"));
    const double twoClips = Duration(m_settings.downloadDirectory + "/shot7/" + Row(two)->FileName());
    const double oneClip = Duration(m_settings.downloadDirectory + "/shot8/" + Row(one)->FileName());
    EXPECT_GT(oneClip, 1.0);
    // One shot has both clips and the other only the first, so the lengths must differ clearly.
    // Had they been joined from the same list, the lengths would be about equal and the factor of
    // 1.5 would not be met.
    EXPECT_GT(twoClips, oneClip * 1.5);
}

// The service empties its own folder of the work directory only, and takes no
// work directory that is or holds the downloads or the data, or lies among the
// downloads.
TEST_F(ProxyCombineManagerTest, KeepsItsWorkFolderApartAndRemovesOnlyIt)
{
    const struct
    {
        // "/download/.." is the root written another way, so the check has to resolve a path
        // before comparing it. The root is refused because the downloads lie below it.
        std::string work;
        HRESULT expected;
    } cases[] = {
        {m_settings.downloadDirectory, MODEL_E_SETTINGS},
        {m_settings.downloadDirectory + "/scratch", MODEL_E_SETTINGS},
        {m_root + "/download/..", MODEL_E_SETTINGS},
        {m_root, MODEL_E_SETTINGS},
        {m_root + "/temp/ProxyCombine", S_OK}, // the application's temporary directory
    };
    for (const auto& c : cases)
    {
        ProxyCombineSettings settings = m_settings;
        settings.workDirectory = c.work;
        EXPECT_EQ(c.expected, m_manager->SetCombineSettings(settings)) << c.work;
    }
    // The last case was accepted and is now in force, so the test's own settings are put back
    // before the manager starts.
    ApplySettings();

    const QString work = QString::fromStdString(m_settings.workDirectory);
    ASSERT_TRUE(QDir().mkpath(work + "/other"));
    // Files that are not the manager's, one beside its folder and one in a neighbouring folder,
    // have to outlast both Start and Stop.
    QFile(work + "/keep.txt").open(QIODevice::WriteOnly);
    QFile(work + "/other/keep.txt").open(QIODevice::WriteOnly);
    const long long shotId = RealShot("9");
    ASSERT_EQ(S_OK, m_manager->Start());
    EXPECT_TRUE(QDir(work + "/ProxyCombineManager").exists());
    // A combine is run so that the folder has been in use before Stop removes it.
    ASSERT_EQ(S_OK, m_manager->CombineShot(shotId, false, false));
    ASSERT_TRUE(WaitForEvent(Id(shotId) + " Combined"));
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
    EXPECT_FALSE(QDir(work + "/ProxyCombineManager").exists());
    EXPECT_TRUE(QFile::exists(work + "/keep.txt"));
    EXPECT_TRUE(QFile::exists(work + "/other/keep.txt"));
}

// Names from the service of any length: the clip list is named after the
// shot, the combined file after the clip name cut to fit with its suffixes.
TEST_F(ProxyCombineManagerTest, LongNamesFromTheServiceStillCombine)
{
    const auto [first, second] = ProxyPair();
    ASSERT_TRUE(Place(first, "shot10/a.MP4"));
    ASSERT_TRUE(Place(second, "shot10/b.MP4"));
    // At 300 bytes the identifier is longer than the 255 that common file systems allow for a
    // name, so a clip list named after the top clip could not be created.
    const std::string longId(300, 'G');
    std::string clipName = "Take";
    while (clipName.size() < 300)
        clipName += "\xC3\xA9"; // two bytes a letter
    const long long shotId = AddDownloadShot("10", longId.c_str(), "shot10");
    AddClip(shotId, 1, longId.c_str(), "B", "shot10/a.MP4");
    AddClip(shotId, 2, "B", "", "shot10/b.MP4");
    AddMetadata(shotId, clipName.c_str(), "", "");
    ASSERT_EQ(S_OK, m_manager->Start());

    // The expected name comes from the same function that cuts folder names, so this test follows
    // the limit if it changes; the cut itself is checked in the tests of Path.
    const std::string cut = util::Path::toFolderName(clipName);
    // The second round finds the name taken by the first, so the number is added to a name already
    // cut to its full length.
    for (const std::string& expected : {cut + ".MP4", cut + "(1).MP4"})
    {
        m_listener.Clear();
        ASSERT_EQ(S_OK, m_manager->CombineShot(shotId, true, false));
        ASSERT_TRUE(WaitFor([&] {
            const auto events = m_listener.Lines();
            // Waits for a last line that is neither of the two early statuses, so a failed combine
            // ends the wait too and is then reported by the comparison below.
            return !events.empty() && events.back() != Id(shotId) + " Requested" &&
                   events.back() != Id(shotId) + " Combining";
        }));
        EXPECT_EQ(Id(shotId) + " Combined", m_listener.Lines().back());
        EXPECT_EQ(expected, Row(shotId)->FileName());
        EXPECT_GT(Duration(m_settings.downloadDirectory + "/shot10/" + expected), 3.5);
    }
}

// The listener may call the service back, on its own thread and from another
// thread that it waits for, whichever thread it hears an event on.
TEST_F(ProxyCombineManagerTest, ListenerMayCallTheServiceBack)
{
    class CallingBack : public RecordingListener
    {
    public:
        explicit CallingBack(ProxyCombineManager& manager) : m_manager(manager) {}
        HRESULT OnShotCombineStatusChanged(long long shotId, CombineStatus status, bool manual) override
        {
            // Calls back on the first two statuses only, which is why both lists hold two entries
            // at the end although three events arrive.
            if (status == CombineStatus::Requested || status == CombineStatus::Combining)
            {
                statuses.push_back(m_manager.GetStatus());
                // The event call does not return before the other thread is done. If the manager
                // held a lock during the event that these calls also need, that thread could not
                // finish, and the result would be false.
                const bool back = CallsBackFromAnotherThread([this] {
                    m_manager.GetStatus();
                    m_manager.SetCombineSettings(m_manager.GetCombineSettings());
                });
                calledBack.push_back(back);
            }
            // The line is added last, so once a test sees it, the entries of the same event are
            // already in both lists.
            return RecordingListener::OnShotCombineStatusChanged(shotId, status, manual);
        }
        // These lists have no lock of their own, so the test reads them only after Stop.
        std::vector<int> statuses;
        std::vector<bool> calledBack;

    private:
        ProxyCombineManager& m_manager;
    };

    CallingBack listener(*m_manager);
    // Takes the place of the listener from SetUp, which has to happen before Start.
    ASSERT_EQ(S_OK, m_manager->SetCombineEventListener(&listener));
    const long long shotId = RealShot("11");
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->CombineShot(shotId, false, false));
    ASSERT_TRUE(WaitFor([&] { return listener.Lines().size() >= 3; }));
    // Stop also comes before the local listener goes out of scope, so the manager has no event
    // left to send to it.
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
    EXPECT_EQ((std::vector<std::string>{Id(shotId) + " Requested", Id(shotId) + " Combining",
                                        Id(shotId) + " Combined"}),
              listener.Lines());
    EXPECT_EQ((std::vector<int>{static_cast<int>(ServiceStatus::Running), static_cast<int>(ServiceStatus::Running)}),
              listener.statuses);
    EXPECT_EQ((std::vector<bool>{true, true}), listener.calledBack);
}

// With nothing to combine the service thread sleeps (a loop of 100 ms turns
// would wake twenty times in two seconds); a request wakes it.
TEST_F(ProxyCombineManagerTest, AnIdleManagerSleepsUntilARequestComes)
{
    const long long shotId = RealShot("1");
    ASSERT_EQ(S_OK, m_manager->Start());
    // The thread is found by its name, so renaming it in the manager makes this count negative and
    // fails the first check, instead of passing as a thread that never wakes.
    const long long wakeups = ThreadWakeups::Over("CombineManager", std::chrono::seconds(2));
    EXPECT_GE(wakeups, 0) << "no service thread of that name";
    // Leaves room for a few stray wakeups, yet stays far below the twenty of a polling loop.
    EXPECT_LE(wakeups, 6);

    ASSERT_EQ(S_OK, m_manager->CombineShot(shotId, false, true));
    ASSERT_TRUE(WaitForEvent(Id(shotId) + " Combined manual"));
}

} // namespace
