/*
 * Checks how the download manager accepts, refuses, parks, suspends and resumes shot requests,
 * judged by its return codes, its listener events and the rows left in the repository. The tests
 * lay down shot and clip rows, start the manager against a simulated service and then ask for
 * shots by number. A script stands in for the clip transfer and holds at a gate, so that a
 * download goes no further until a test opens the gate or a stop is requested. Since the manager
 * works on threads of its own, the checks wait for events or allow for the states that its
 * dispatch may have reached meanwhile.
 */
#include <algorithm>
#include <chrono>
#include <future>
#include <memory>

#include <gtest/gtest.h>

#include <QFile>

#include "DownloadManagerFixture.h"

using namespace DownloadManagerTesting;

namespace {

class DownloadRequestTest : public DownloadManagerFixture
{
protected:
    void SetUp() override
    {
        DownloadManagerFixture::SetUp();
        Configure(SimulatedService::Url());
        m_pManager->SetScript([this](ScriptedClipDownloader& downloader) {
            if (!downloader.Identify())
                return MODEL_E_NOT_FOUND;
            // The stop request is part of the condition, so that a manager stopping while the gate
            // is closed is not kept waiting by a held downloader.
            m_gate.WaitUnless([&] { return downloader.StopRequested(); });
            return S_FALSE;
        });
    }

    void TearDown() override
    {
        // Must come before the base tear-down: a downloader still held at the gate would otherwise
        // be running a script that uses this object's members.
        m_gate.Open();
        DownloadManagerFixture::TearDown();
    }

    TestGate m_gate;
};

TEST(DownloadManagerCreateTest, AnswersItsInterfaces)
{
    HRESULT hr = E_FAIL;
    Unknown* pObject = ProxyDownloadManager::CreateInstance(nullptr, &hr);
    ASSERT_EQ(S_OK, hr);
    ComPtr<IUnknown> unknown;
    // The first interface is taken from the non-delegating side of the new object; the queries
    // below then go through that IUnknown, as a client's would.
    ASSERT_EQ(S_OK, pObject->NonDelegatingQueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)));
    const GUID answered[] = {IID_IService,
                             appfw::logging::IID_ISetLogManager,
                             IID_INetworkService,
                             IID_IProxyDownloadManager,
                             IID_IRepositorySetter,
                             IID_IZephrantWebServiceSetter};
    for (const GUID& iid : answered)
    {
        ComPtr<IUnknown> other;
        EXPECT_EQ(S_OK, unknown->QueryInterface(iid, reinterpret_cast<void**>(&other)));
    }
    ComPtr<IUnknown> none;
    // The repository is something the manager is given, not something it answers for.
    EXPECT_EQ(E_NOINTERFACE, unknown->QueryInterface(IID_IProxyRepository, reinterpret_cast<void**>(&none)));
    EXPECT_EQ(E_POINTER, unknown->QueryInterface(IID_IService, nullptr));
}

TEST_F(DownloadRequestTest, SettingsAreCheckedAndKeptOnlyWhileStopped)
{
    // A plain file cannot be the parent of a directory, so creating a path below it fails whatever
    // rights the test runs with.
    QFile file(m_directory.filePath("a-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The first case leaves both values empty and expects the network code, which fixes the order
    // of the checks: the url is looked at before the directory. With the url kept, the second case
    // gets the general settings code.
    const struct
    {
        const char* name;
        std::function<void(ProxyDownloadSettings&)> change;
        HRESULT expected;
    } cases[] = {
        {"url and directory empty", [](ProxyDownloadSettings& s) { s.url.clear(); s.downloadDirectory.clear(); },
         MODEL_E_NETWORK_SETTINGS},
        {"directory empty", [](ProxyDownloadSettings& s) { s.downloadDirectory.clear(); }, MODEL_E_SETTINGS},
        {"naming rule 0", [](ProxyDownloadSettings& s) { s.fileNameRule = 0; }, MODEL_E_SETTINGS},
        {"directory under a file", [&](ProxyDownloadSettings& s) { s.downloadDirectory = file.fileName().toStdString() + "/d"; },
         MODEL_E_SETTINGS},
        {"a new directory", [&](ProxyDownloadSettings& s) { s.downloadDirectory = m_directory.filePath("new/dl").toStdString(); },
         S_OK},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh valid settings, so that only its own change can cause the
        // result.
        ProxyDownloadSettings settings = Settings(m_url);
        c.change(settings);
        EXPECT_EQ(c.expected, m_manager->SetDownloadSettings(settings));
    }
    EXPECT_TRUE(LogHas("Failed to create download directory."));
    EXPECT_TRUE(QFileInfo(m_directory.filePath("new/dl")).isDir());

    // The 4 here and the 9 refused during the run differ on purpose: the number of downloaders
    // created tells which settings the run used.
    ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(Settings(m_url, 4)));
    ASSERT_EQ(MODEL_E_INVALID_STATE, m_manager->DownloadShot(1001, true, false)); // stopped
    EXPECT_TRUE(m_listener.Statuses().empty());
    ASSERT_EQ(S_OK, m_manager->Start());
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_manager->SetDownloadSettings(Settings(m_url, 9)));
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_manager->SetDownloadEventListener(nullptr));
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_pManager->SetRepository(nullptr));
    // The run kept the settings it began with: its pool has four downloaders.
    ASSERT_EQ(S_OK, m_manager->Stop(-1));
    EXPECT_EQ(4u, m_pManager->CreatedNames().size());
}

TEST_F(DownloadRequestTest, RequestsOfKnownShots)
{
    // 92001 is the shot number, which the manager is asked by; the returned id is the row's key,
    // which the repository helpers take and the events carry.
    const long long shotId = AddShotRow(92001, 2);
    // The events of the requests themselves; the dispatch thread reports the
    // shot Downloading whenever it gets to it, between any two of them.
    const auto requestEvents = [this] {
        std::vector<DownloadStatus> statuses = m_listener.StatusesOf(92001);
        // For example, Requesting, Downloading, Requested becomes Requesting, Requested, whatever
        // moment the dispatch thread chose.
        statuses.erase(std::remove(statuses.begin(), statuses.end(), DownloadStatus::Downloading), statuses.end());
        return statuses;
    };
    // Requested, or already Downloading if the dispatch thread took the shot.
    const auto requested = [&] {
        const ShotStatus status = Shot(shotId)->Status();
        return status == ShotStatus::Requested || status == ShotStatus::Downloading;
    };
    ASSERT_EQ(S_OK, m_manager->Start());
    m_gate.Open();

    ASSERT_EQ(S_OK, m_manager->DownloadShot(92001, true, false));
    EXPECT_EQ((std::vector<DownloadStatus>{DownloadStatus::Requesting, DownloadStatus::Requested}),
              requestEvents());
    EXPECT_EQ(shotId, m_listener.Statuses()[0].shotId);
    EXPECT_TRUE(requested()) << static_cast<int>(Shot(shotId)->Status());

    // Already requested: refused without an event.
    m_listener.Clear();
    EXPECT_EQ(S_FALSE, m_manager->DownloadShot(92001, true, false));
    EXPECT_TRUE(requestEvents().empty());
    EXPECT_TRUE(LogHas("Already downloaded : ShotNumber=92001"));

    // Suspended: accepted again, the flag cleared.
    ASSERT_EQ(S_OK, m_manager->SuspendShotDownload(92001));
    EXPECT_EQ(std::vector<DownloadStatus>{DownloadStatus::Canceled}, requestEvents());
    EXPECT_TRUE(Shot(shotId)->SuspendFlag());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(92001, true, false));
    EXPECT_FALSE(Shot(shotId)->SuspendFlag());

    // Forced on a downloaded shot: its clips start over.
    auto shot = Shot(shotId);
    shot->SetStatus(ShotStatus::Downloaded);
    // Changing the object is not enough: the status is written to the repository, where the
    // manager's next decision finds it.
    ASSERT_EQ(S_OK, m_repository->UpdateShot(shotId, shot, ProxyShotDataProperty::Status));
    for (const auto& clip : Clips(shotId))
        SetClip(clip->Id(), ClipStatus::Downloaded, 5, 5, "original/CONTENTS/PROXY/c.MP4");
    // A downloaded shot is refused while the last argument is false; the same shot is accepted
    // below with it set.
    EXPECT_EQ(S_FALSE, m_manager->DownloadShot(92001, true, false));
    m_listener.Clear();
    ASSERT_EQ(S_OK, m_manager->DownloadShot(92001, false, true));
    EXPECT_EQ((std::vector<DownloadStatus>{DownloadStatus::Requesting, DownloadStatus::Requested}),
              requestEvents());
    EXPECT_TRUE(requested()) << static_cast<int>(Shot(shotId)->Status());
    // Each clip was set to 5 of 5 bytes with a file path. Both the status and the path have to go,
    // or the clip would still count as received.
    for (const auto& clip : Clips(shotId))
    {
        EXPECT_EQ(ClipStatus::None, clip->Status());
        EXPECT_STREQ("", clip->AssetPath());
    }
}

TEST_F(DownloadRequestTest, UnknownShotsWaitForRegistration)
{
    // Before the monitor can register anything.
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(5, true, false));
    ASSERT_EQ(S_OK, m_manager->DownloadShot(7, false, true));
    ASSERT_EQ(S_OK, m_manager->DownloadShot(9, true, false));
    // A repeated request for a waiting number succeeds and reports Requesting again, yet adds no
    // entry: asking for 5, 7, 9, 7 leaves 5, 7, 9 in the queue.
    ASSERT_EQ(S_OK, m_manager->DownloadShot(7, true, false));
    EXPECT_EQ((std::vector<DownloadStatus>{DownloadStatus::Requesting, DownloadStatus::Requesting}),
              m_listener.StatusesOf(7));
    // There is no row yet, so the event carries -1 in place of a shot id.
    EXPECT_EQ(-1, m_listener.Statuses()[0].shotId);

    bool waiting = false;
    ASSERT_EQ(S_OK, m_manager->GetIsShotDLWait(7, waiting));
    EXPECT_TRUE(waiting);
    std::vector<long long> order;
    for (const ShotDownloadRequest& request : QueueContents(m_pManager->Queues().waitingRegistration))
        order.push_back(request.key);
    // One request per number, in the order of the first requests.
    EXPECT_EQ((std::vector<long long>{5, 7, 9}), order);
    // A number nobody asked for is no error. The variable still holds true from the look at 7, so
    // the call must write false itself.
    ASSERT_EQ(S_OK, m_manager->GetIsShotDLWait(8, waiting));
    EXPECT_FALSE(waiting);

    // This number has neither a row nor a waiting request, so there is nothing to suspend and no
    // event to send.
    EXPECT_EQ(MODEL_E_NOT_FOUND, m_manager->SuspendShotDownload(12345));
    EXPECT_TRUE(m_listener.StatusesOf(12345).empty());
}

TEST_F(DownloadRequestTest, AWaitingShotIsSeenWaitingWhileTheMonitorLooksForIt)
{
    // The status list asks whether a shot waits for its row while the monitor
    // thread goes through the waiting requests at every walk: the answer must
    // never be no while the shot still waits.
    ASSERT_EQ(S_OK, m_manager->Start());
    // The number has to be one that the service does not list; once registered, the shot would
    // rightly stop waiting and the misses would mean nothing.
    ASSERT_EQ(S_OK, m_manager->DownloadShot(424242, true, false));
    const auto walks = [&] {
        int finished = 0;
        for (const auto& line : m_pLog->Lines())
            finished += line.message == "Finish update shot list." ? 1 : 0;
        return finished;
    };
    // Bounds the loop if the monitor stops walking; the check on the walks after it then fails
    // instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int looks = 0;
    int misses = 0;
    while (walks() < 4 && std::chrono::steady_clock::now() < deadline)
    {
        // The log is searched once per thousand looks, which keeps the looks dense enough to fall
        // into a short gap during a walk.
        for (int i = 0; i < 1000; ++i)
        {
            bool waiting = false;
            ASSERT_EQ(S_OK, m_manager->GetIsShotDLWait(424242, waiting));
            misses += waiting ? 0 : 1;
            ++looks;
        }
    }
    EXPECT_GE(walks(), 4);
    EXPECT_EQ(0, misses) << "of " << looks << " looks";
}

TEST_F(DownloadRequestTest, SuspendWorksWhileStopped)
{
    const long long shotId = AddShotRow(92002, 1);
    // Unlike a download request, a suspension needs no running manager: the flag is stored and
    // Canceled is reported without a start.
    ASSERT_EQ(S_OK, m_manager->SuspendShotDownload(92002));
    EXPECT_TRUE(Shot(shotId)->SuspendFlag());
    EXPECT_EQ(std::vector<DownloadStatus>{DownloadStatus::Canceled}, m_listener.StatusesOf(92002));
}

TEST_F(DownloadRequestTest, StartResumesUnfinishedShotsOfThisService)
{
    // A shot that the service lists, partly received.
    const QJsonObject listed = DatasetShot(1006);
    // The url in the row ties the shot to the configured service; the row made with another host
    // further down must stay untouched.
    auto resumed = NewShot((m_url + "Shots/1006").c_str());
    resumed->SetStatus(ShotStatus::Downloading);
    resumed->SetPublished(true);
    ASSERT_EQ(S_OK, m_repository->SetShot(resumed));
    const long long resumedClip = AddClipRow(resumed->Id(), 1006, 0);
    SetClip(resumedClip, ClipStatus::Downloading, 100, 1000);
    // The same, but gone from the service.
    const long long gone = AddShotRow(92010, 1, true, ShotStatus::Downloading);
    SetClip(Clips(gone)[0]->Id(), ClipStatus::Downloading, 100, 1000);
    // Nothing received.
    const long long empty = AddShotRow(92011, 1, true, ShotStatus::Requested);
    // Left as they are.
    const long long downloaded = AddShotRow(92012, 1, true, ShotStatus::Downloaded);
    const long long suspended = AddShotRow(92013, 1, true, ShotStatus::Downloading);
    // This shot is partly received and Downloading just like 92010, so the flag is what spares it
    // from being reset.
    Suspend(suspended);
    SetClip(Clips(suspended)[0]->Id(), ClipStatus::Downloading, 100, 1000);
    auto other = NewShot("http://other.example/Shots/1006");
    other->SetStatus(ShotStatus::Downloading);
    ASSERT_EQ(S_OK, m_repository->SetShot(other));

    ASSERT_EQ(S_OK, m_manager->Start());
    // Requested is the second of the two events, so once it has arrived both can be read by index.
    ASSERT_TRUE(m_listener.WaitForStatus(1006, DownloadStatus::Requested));
    const auto statuses = m_listener.StatusesOf(1006);
    EXPECT_EQ(DownloadStatus::Requesting, statuses[0]);
    EXPECT_EQ(DownloadStatus::Requested, statuses[1]);

    EXPECT_EQ(ShotStatus::None, Shot(gone)->Status());
    EXPECT_EQ(ClipStatus::None, Clips(gone)[0]->Status());
    // The resumption runs on the service's thread: the shot after the first may still be asked about.
    EXPECT_TRUE(WaitFor([&] { return LogHas("Failed to get clip entries."); }));
    EXPECT_EQ(ShotStatus::None, Shot(empty)->Status());
    EXPECT_TRUE(m_listener.StatusesOf(92011).empty());
    EXPECT_EQ(ShotStatus::Downloaded, Shot(downloaded)->Status());
    EXPECT_EQ(ShotStatus::Downloading, Shot(suspended)->Status());
    EXPECT_EQ(ClipStatus::Downloading, Clips(suspended)[0]->Status());
    EXPECT_EQ(ShotStatus::Downloading, Shot(other->Id())->Status());
    // The reset of a shot that cannot be resumed is silent: its row changes, but the listener
    // hears nothing.
    EXPECT_TRUE(m_listener.StatusesOf(92010).empty());
}

// Every listener call is made without a lock of the manager: a listener that
// waits for another thread asking the manager and the repository is not stuck.
TEST_F(DownloadRequestTest, ListenerCallsHoldNoLockOfTheManager)
{
    // Atomic because events arrive on the test's thread as well as on the manager's.
    std::atomic<int> answered{0};
    std::atomic<int> stuck{0};
    std::mutex threadsMutex;
    std::vector<std::thread> askers;
    m_listener.SetStatusHook([&](const StatusEvent&) {
        // Shared with the asking thread, which may outlive this call: after a timed-out wait it
        // still has to set a promise that exists.
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> finished = done->get_future();
        {
            std::lock_guard<std::mutex> lock(threadsMutex);
            // The thread is kept for a later join. Joining it here would hang for good if a lock
            // were held, whereas the timed wait turns that into a count.
            askers.emplace_back([this, done] {
                long long count = 0;
                m_manager->GetStatus();
                m_repository->GetShotCount(&count);
                bool waiting = false;
                m_manager->GetIsShotDLWait(1, waiting);
                done->set_value();
            });
        }
        if (finished.wait_for(std::chrono::seconds(30)) == std::future_status::ready)
            ++answered;
        else
            ++stuck;
    });

    // Resumed at start: events of the start.
    auto resumed = NewShot((m_url + "Shots/1009").c_str());
    resumed->SetStatus(ShotStatus::Downloading);
    ASSERT_EQ(S_OK, m_repository->SetShot(resumed));
    SetClip(AddClipRow(resumed->Id(), 1009, 0), ClipStatus::None, 100, 1000);
    const long long shotId = AddShotRow(92020, 1);

    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(m_listener.WaitForStatus(1009, DownloadStatus::Downloading)); // from the dispatch
    ASSERT_EQ(S_OK, m_manager->DownloadShot(92020, true, false));   // requests
    ASSERT_EQ(S_OK, m_manager->DownloadShot(555555, true, false));  // waiting for registration
    ASSERT_EQ(S_OK, m_manager->SuspendShotDownload(92020));         // suspension
    m_gate.Open();
    ASSERT_EQ(S_OK, m_manager->Stop(-1));                           // settled at stop
    // The stop leaves the shot Downloading, the state from which a later start takes up its
    // unfinished shots.
    EXPECT_EQ(ShotStatus::Downloading, Shot(resumed->Id())->Status());
    EXPECT_TRUE(Shot(shotId)->SuspendFlag());
    // Joined only after the stop, and without the mutex, which relies on no further event adding a
    // thread.
    for (std::thread& asker : askers)
        asker.join();
    EXPECT_EQ(0, stuck.load());
    // Requesting, Requested and Downloading for 1009, Requesting and Requested for 92020,
    // Requesting for 555555 and Canceled for the suspension make seven; the stop is expected to
    // add at least one.
    EXPECT_GE(answered.load(), 8);
}

} // namespace
