/*
 * Drives the proxy update monitor over HTTP against a simulated service that belongs to the
 * fixture, and checks which uploads it announces, how it spaces its polls and how it stops. A test
 * shapes the shot feed, either with fault rules or by creating shots, lets the monitor poll on its
 * own thread, and then compares two records: the events kept by the listener and the request
 * journal of the server. Because the polling runs beside the test, waits with a deadline come
 * before the assertions. Settings and listener have to be in place before Start, and the monitor
 * is stopped while the listener still exists.
 */
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QDateTime>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include "../sdk/RecordingLogManager.h"
#include "OwnSimulatedService.h"
#include "ThreadWakeups.h"
#include "Service/Monitor/ProxyUpdateMonitor.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "WallClockShift.h"
#include "comptr.h"

using namespace Trellick::Model::Service;
using appfw::logging::LogLevel;
using appfw::net::HttpRequestType;

namespace {

// Upper bound for waits on the monitor. They return soon after their condition holds, so the large
// value costs time only when something has gone wrong.
constexpr auto kGenerous = std::chrono::seconds(20);
// Used both to build the fault rules and to filter the journal, so the polls a test counts are the
// ones its rules answer.
const std::string kShotFeed = "rest/shots/atom";

struct UpdateEvent
{
    int shotNumber;
    bool published;
};

// Collects events while the test thread does something else. The mutex covers each access to the
// list, and the condition variable wakes a test that waits for a certain number.
class RecordingUpdateListener : public IProxyUpdateMonitorEventListener
{
public:
    void OnUpdateShot(int shotNumber, bool published) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back({shotNumber, published});
        }
        // Notified after the lock is gone, so the woken thread does not at once block on the mutex
        // again.
        m_changed.notify_all();
    }

    // Hands out a copy, which stays stable while further events arrive.
    std::vector<UpdateEvent> Events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

    bool WaitForCount(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is tested before the first sleep too, so events that came earlier count,
        // and a spurious wake-up does not end the wait. More than count events also satisfy it; a
        // test that needs an exact number must check the list afterwards.
        return m_changed.wait_for(lock, kGenerous, [&] { return m_events.size() >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<UpdateEvent> m_events;
};

// The monitor against a simulated service of the test's own, polling every
// second, with a web service it makes and logs in itself.
class ProxyUpdateMonitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_server.Url().empty()) << "the simulated service did not start";
        m_pLog.Attach(new RecordingLogManager());
        m_pLog->AddRef();

        // Starts as a failure, so a CreateInstance that left hr untouched would not pass the check
        // below.
        HRESULT hr = E_FAIL;
        Unknown* pObject = ProxyUpdateMonitor::CreateInstance(nullptr, &hr);
        ASSERT_EQ(S_OK, hr);
        ASSERT_EQ(S_OK, pObject->NonDelegatingQueryInterface(IID_IProxyUpdateMonitor,
                                                             reinterpret_cast<void**>(&m_pMonitor)));
        ComPtr<appfw::logging::ISetLogManager> pSetLog;
        ASSERT_EQ(S_OK, m_pMonitor->QueryInterface(appfw::logging::IID_ISetLogManager,
                                                   reinterpret_cast<void**>(&pSetLog)));
        pSetLog->SetLogManager(m_pLog);
        ASSERT_EQ(S_OK, m_pMonitor->SetCredential({SimulatedService::User(), SimulatedService::Password()}));
        // The second value is the polling interval in seconds. Tests that need another pace set it
        // again before Start.
        ASSERT_EQ(S_OK, m_pMonitor->SetUpdateMonitoringSettings({m_server.Url(), 1}));
        ASSERT_EQ(S_OK, m_pMonitor->SetUpdateMonitorEventListener(&m_listener));
    }

    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there may be no monitor. The stop belongs
        // here because members are destroyed in reverse order of declaration: m_listener would go
        // before m_pMonitor, and a running thread could still call it.
        if (m_pMonitor)
            m_pMonitor->Stop(-1);
    }

    // Makes the shot feed answer with one entry (or none when title is empty),
    // tagged so that the journal shows which polls saw it.
    void ServeFeed(const std::string& tag, const std::string& title, const std::string& updated,
                   const std::string& published = "")
    {
        // The values go into the XML unescaped, so callers must not pass markup characters.
        std::string feed = "<feed xmlns=\"http://www.w3.org/2005/Atom\"><id>" + tag + "</id>";
        if (!title.empty())
        {
            feed += "<entry><title>" + title + "</title><updated>" + updated + "</updated>";
            // A shot without this element is reported as unpublished: shot 102 has it and is heard
            // with true, shot 104 lacks it and is heard with false.
            if (!published.empty())
                feed += "<published>" + published + "</published>";
            feed += "</entry>";
        }
        feed += "</feed>";
        Fault("GET " + kShotFeed + "=status:200:" + feed);
    }

    // The new rule comes before the old one goes: a poll in between must not
    // see the service's own feed.
    void Fault(const std::string& rule)
    {
        // An answer without a numeric id gives 0, which the next check refuses. That check ends
        // just this function; the calling test goes on, already marked as failed.
        const int id = m_server.AdminJson(HttpRequestType::POST, "faults", rule).value("id").toInt(0);
        ASSERT_GT(id, 0) << rule;
        if (m_faultId > 0)
            m_server.Admin(HttpRequestType::DELETE, "faults/" + std::to_string(m_faultId));
        m_faultId = id;
    }

    // Waits until count polls have been answered under the rule tagged tag;
    // the first of them has then been handled completely.
    bool WaitForPolls(const std::string& tag, int count)
    {
        const auto deadline = std::chrono::steady_clock::now() + kGenerous;
        while (std::chrono::steady_clock::now() < deadline)
        {
            // Counted afresh in each round, because Requests returns the earlier polls again.
            int seen = 0;
            for (const QJsonObject& request : m_server.Requests(kShotFeed))
            {
                // Searches the whole entry as text, so it does not matter which field carries the
                // tag.
                if (QJsonDocument(request).toJson().toStdString().find(tag) != std::string::npos)
                    ++seen;
            }
            if (seen >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    int CountLines(LogLevel level, const std::string& text)
    {
        int count = 0;
        for (const auto& line : m_pLog->Lines())
        {
            if (line.level == level && line.message.find(text) != std::string::npos)
                ++count;
        }
        return count;
    }

    // Declared first and therefore destroyed last, so the service is still there while the monitor
    // is released.
    OwnSimulatedService m_server;
    ComPtr<RecordingLogManager> m_pLog;
    ComPtr<IProxyUpdateMonitor> m_pMonitor;
    RecordingUpdateListener m_listener;
    int m_faultId = 0;   // the rule that serves the shot feed
};

TEST_F(ProxyUpdateMonitorTest, ReportsEachNewUploadOnceAndRefusesChangesWhileRunning)
{
    ASSERT_EQ(S_OK, m_pMonitor->Start());
    // Both calls would spoil the rest of the test if they took effect: the polls would go to
    // another port, or the events to no listener. The steps below thus also show that the old
    // values stay in force.
    ASSERT_EQ(MODEL_E_INVALID_STATE, m_pMonitor->SetUpdateMonitoringSettings({"http://127.0.0.1:1/", 0}));
    ASSERT_EQ(MODEL_E_INVALID_STATE, m_pMonitor->SetUpdateMonitorEventListener(nullptr));

    // The first poll only records; later polls of the same newest shot report nothing.
    const auto polled = [this](size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + kGenerous;
        while (m_server.Requests(kShotFeed).size() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return m_server.Requests(kShotFeed).size() >= count;
    };
    ASSERT_TRUE(polled(3));
    EXPECT_TRUE(m_listener.Events().empty());

    // An answer without a number yields -1, which the check for a positive number rejects.
    const int published =
        m_server.AdminJson(HttpRequestType::POST, "shots", "{\"published\": true}").value("number").toInt(-1);
    ASSERT_GT(published, 0);
    // Waiting here keeps the two uploads in different polls, so that each can be met as the newest
    // shot.
    ASSERT_TRUE(m_listener.WaitForCount(1));
    const int unpublished =
        m_server.AdminJson(HttpRequestType::POST, "shots", "{\"published\": false}").value("number").toInt(-1);
    ASSERT_GT(unpublished, 0);
    ASSERT_TRUE(m_listener.WaitForCount(2));

    // Two more polls give a repeated announcement the chance to appear. With 5 requests in the
    // journal the wait is for 7; the seventh can start only after the sixth has been handled.
    const size_t requests = m_server.Requests(kShotFeed).size();
    ASSERT_TRUE(polled(requests + 2));
    const std::vector<UpdateEvent> events = m_listener.Events();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(published, events[0].shotNumber);
    EXPECT_TRUE(events[0].published);
    EXPECT_EQ(unpublished, events[1].shotNumber);
    EXPECT_FALSE(events[1].published);

    EXPECT_EQ(S_OK, m_pMonitor->Stop(-1));
    EXPECT_EQ(static_cast<int>(ServiceStatus::Stopped), m_pMonitor->GetStatus());
    // A count of 0 would also result if the logged wording changed. The next test expects the same
    // text at least twice and would notice.
    EXPECT_EQ(0, CountLines(LogLevel::WARN, "Failed to get lastest shot update time."));
}

TEST_F(ProxyUpdateMonitorTest, ComparesTheClockFieldsOfValidTimesAndKeepsTheLastTimeThroughFailures)
{
    // Times are compared as they read on the clock, without the offset. Step 3 records 10:00:01,
    // so 09:30:00 in step 4 is earlier and stays silent, yet it is recorded, which makes 09:45:00
    // in step 5 later and announced. An invalid time is recorded as well: step 7 has nothing valid
    // to compare with, and only step 8 reports again. A failed read records nothing, so 108 of 8
    // March is measured against 107 of 7 March and not against the unusable entry of 9 March.
    const struct
    {
        const char* title;      // empty: the service lists no shot
        const char* updated;
        const char* published;
        int events;             // events heard after this step
    } steps[] = {
        {"101", "2021-03-04T10:00:00+09:00", "", 0},                          // the run's first poll records
        {"101", "2021-03-04T10:00:00+09:00", "", 0},                          // same time
        {"102", "2021-03-04T10:00:01+09:00", "2021-03-04T10:00:01+09:00", 1}, // one second later
        {"103", "2021-03-04T09:30:00+00:00", "", 1},                          // later in UTC, earlier on the clock
        {"104", "2021-03-04T09:45:00+00:00", "", 2},                          // later than the time just recorded
        {"105", "2021-03-05T00:00:00-05:00", "", 2},                          // negative offset: invalid
        {"106", "2021-03-06T00:00:00+00:00", "", 2},                          // after an invalid time
        {"107", "2021-03-07T00:00:00+00:00", "", 3},
        {"", "", "", 3},                                                      // no shot listed
        {"no number", "2021-03-09T00:00:00+00:00", "", 3},                    // unusable entry
        {"108", "2021-03-08T00:00:00+00:00", "", 4},                          // compared with 107's time
    };
    int step = 0;
    for (const auto& s : steps)
    {
        // The closing hyphen keeps the tags apart: without it, the search for step-1 would also
        // find step-10 and step-11.
        const std::string tag = "step-" + std::to_string(++step) + "-";
        ServeFeed(tag, s.title, s.updated, s.published);
        // The first feed must be served before the monitor starts, or the first poll could record
        // a time from the service's own feed.
        if (step == 1)
        {
            ASSERT_EQ(S_OK, m_pMonitor->Start());
        }
        ASSERT_TRUE(WaitForPolls(tag, 2)) << tag;
        // The expected number is a running total, so an extra event from a step's second poll
        // shows here or at the next step.
        EXPECT_EQ(static_cast<size_t>(s.events), m_listener.Events().size()) << tag;
    }

    const std::vector<UpdateEvent> events = m_listener.Events();
    ASSERT_EQ(4u, events.size());
    EXPECT_EQ(102, events[0].shotNumber);
    EXPECT_TRUE(events[0].published);
    EXPECT_EQ(104, events[1].shotNumber);
    EXPECT_FALSE(events[1].published);
    EXPECT_EQ(107, events[2].shotNumber);
    EXPECT_EQ(108, events[3].shotNumber);
    // Each of the two steps without a usable shot was polled at least twice. Polls made while the
    // next rule was being set can add more, hence a lower bound.
    EXPECT_GE(CountLines(LogLevel::WARN, "[0x00000001] Failed to get lastest shot update time."), 2);
    EXPECT_GE(CountLines(LogLevel::WARN, "[0x80004005] Failed to get lastest shot update time."), 2);
    EXPECT_EQ(static_cast<int>(ServiceStatus::Running), m_pMonitor->GetStatus());
}

// The wall clock set back two hours between two polls (a time service, the
// user) neither holds the next poll back nor keeps a new upload unannounced.
TEST_F(ProxyUpdateMonitorTest, AWallClockSetBackHoldsNoPollBack)
{
    ASSERT_EQ(S_OK, m_pMonitor->Start());
    const auto polled = [this](size_t count) {
        // The steady clock is not affected by changes of the wall clock, so this deadline holds
        // across the shift below.
        const auto deadline = std::chrono::steady_clock::now() + kGenerous;
        while (m_server.Requests(kShotFeed).size() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return m_server.Requests(kShotFeed).size() >= count;
    };
    ASSERT_TRUE(polled(1));

    const WallClockShift setBack(std::chrono::hours(-2));
    // A next poll planned by wall clock time would now lie about two hours ahead, far beyond the
    // 20 seconds this wait allows.
    EXPECT_TRUE(polled(m_server.Requests(kShotFeed).size() + 2)) << "no poll since the clock was set back";
    const int uploaded = m_server.AdminJson(HttpRequestType::POST, "shots", "{}").value("number").toInt(-1);
    ASSERT_GT(uploaded, 0);
    ASSERT_TRUE(m_listener.WaitForCount(1));
    EXPECT_EQ(uploaded, m_listener.Events()[0].shotNumber);
}

// Follows the recorded time through three runs. Run 1 records 1 January, run 2 meets 2 January
// with its first poll and records it silently, and run 3 compares 3 January with the time kept
// from run 2, so it reports shot 203.
TEST_F(ProxyUpdateMonitorTest, RestartKeepsTheLastTimeAndItsFirstSuccessfulPollCanReport)
{
    ServeFeed("run-1-", "201", "2022-01-01T00:00:00+09:00");
    ASSERT_EQ(S_OK, m_pMonitor->Start());
    ASSERT_TRUE(WaitForPolls("run-1-", 2));
    ASSERT_EQ(S_OK, m_pMonitor->Stop(-1));

    // A later time met by the first poll of a run is only recorded.
    ServeFeed("run-2-", "202", "2022-01-02T00:00:00+09:00");
    ASSERT_EQ(S_OK, m_pMonitor->Start());
    ASSERT_TRUE(WaitForPolls("run-2-", 2));
    ASSERT_EQ(S_OK, m_pMonitor->Stop(-1));
    EXPECT_TRUE(m_listener.Events().empty());

    // The next run's first poll fails; its second one meets a later time.
    m_server.Admin(HttpRequestType::DELETE, "faults");
    // The suffix @1 limits the 503 to one answer, after which the second rule serves the feed.
    // Both must exist before Start, and Fault keeps one rule at a time, so they are posted
    // directly.
    ASSERT_GT(m_server.AdminJson(HttpRequestType::POST, "faults", "GET " + kShotFeed + "=status:503:run-3-down@1")
                  .value("id")
                  .toInt(0),
              0);
    ASSERT_GT(m_server
                  .AdminJson(HttpRequestType::POST, "faults",
                             "GET " + kShotFeed +
                                 "=status:200:<feed xmlns=\"http://www.w3.org/2005/Atom\"><id>run-3-</id><entry>"
                                 "<title>203</title><updated>2022-01-03T00:00:00+09:00</updated></entry></feed>")
                  .value("id")
                  .toInt(0),
              0);
    ASSERT_EQ(S_OK, m_pMonitor->Start());
    ASSERT_TRUE(m_listener.WaitForCount(1));
    EXPECT_EQ(203, m_listener.Events()[0].shotNumber);
    EXPECT_GE(CountLines(LogLevel::ERROR, "Failed to get shot list from Zephrant server."), 1);
}

TEST_F(ProxyUpdateMonitorTest, WaitsTheIntervalFromTheEndOfOnePollAndStopsPromptly)
{
    // An injected, logged-in web service is used as it is.
    ComPtr<Trellick::SDK::IWebService> pWebService;
    ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(Trellick::SDK::CLSID_WebService, Trellick::SDK::IID_IWebService,
                                               reinterpret_cast<void**>(&pWebService)));
    ComPtr<appfw::net::IHttpClient> pClient = CreateRealHttpClient();
    pWebService->SetHttpClient(pClient);
    Trellick::SDK::NetworkSettings account;
    account.url = m_server.Url();
    account.userId = SimulatedService::User();
    account.password = SimulatedService::Password();
    ASSERT_EQ(S_OK, pWebService->SetNetworkSettings(account));
    ComPtr<IZephrantWebServiceSetter> pSetter;
    ASSERT_EQ(S_OK, m_pMonitor->QueryInterface(IID_IZephrantWebServiceSetter, reinterpret_cast<void**>(&pSetter)));
    ASSERT_EQ(S_OK, pSetter->SetZephrantWebService(pWebService));
    ASSERT_EQ(S_OK, m_pMonitor->SetUpdateMonitoringSettings({"", 2}));

    ASSERT_EQ(S_OK, m_pMonitor->Start());
    // Four polls have three pauses of 2 seconds between them, so this loop takes at least 6
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m_server.Requests(kShotFeed).size() < 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto stopStart = std::chrono::steady_clock::now();
    EXPECT_EQ(S_OK, m_pMonitor->Stop(-1));
    EXPECT_LT(std::chrono::steady_clock::now() - stopStart, std::chrono::seconds(3));

    const std::vector<QJsonObject> polls = m_server.Requests(kShotFeed);
    ASSERT_GE(polls.size(), 4u);
    for (size_t i = 1; i < polls.size(); ++i)
    {
        const QDateTime previous = QDateTime::fromString(polls[i - 1].value("time").toString(), Qt::ISODateWithMs);
        const QDateTime next = QDateTime::fromString(polls[i].value("time").toString(), Qt::ISODateWithMs);
        ASSERT_TRUE(previous.isValid() && next.isValid());
        const qint64 gapMs = previous.msecsTo(next);
        // The journal times lie one pause plus the duration of a poll apart, so they cannot be
        // closer than the interval of 2000 ms, less 10 ms of tolerance. The upper limit is two
        // intervals, which a skipped poll would exceed.
        EXPECT_GE(gapMs, 1990) << "poll " << i;
        EXPECT_LT(gapMs, 4000) << "poll " << i;
    }
    EXPECT_EQ(0, CountLines(LogLevel::INFO, "Failed to login"));
    EXPECT_TRUE(m_server.Requests("rest/services").empty()) << "an injected web service is not logged in again";
}

// Between two polls the thread sleeps (slices of 100 ms would wake it
// twenty times in two seconds), and a stop still ends the wait at once.
TEST_F(ProxyUpdateMonitorTest, SleepsBetweenPollsAndStopsAtOnce)
{
    // With an hour between polls no second one can fall into this test, so the single request
    // expected at the end is exact.
    ASSERT_EQ(S_OK, m_pMonitor->SetUpdateMonitoringSettings({m_server.Url(), 3600}));
    ASSERT_EQ(S_OK, m_pMonitor->Start());
    // The first poll has to be under way before the wake-ups are counted, so that the two seconds
    // mostly cover the pause after it.
    ASSERT_TRUE(WaitFor([&] { return !m_server.Requests(kShotFeed).empty(); }));
    const long long wakeups = ThreadWakeups::Over("UpdateMonitor", std::chrono::seconds(2));
    EXPECT_GE(wakeups, 0) << "no service thread of that name";
    EXPECT_LE(wakeups, 6);
    // A finite limit, unlike the -1 used elsewhere, turns a thread that stays in its wait into a
    // failed check and not a hanging test.
    EXPECT_EQ(S_OK, m_pMonitor->Stop(10000));
    EXPECT_EQ(1u, m_server.Requests(kShotFeed).size());
}

} // namespace
