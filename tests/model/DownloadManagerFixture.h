/*
 * Runs a real download manager on a new database for tests, with clip downloaders that are either
 * the real ones or scripts of the test, and records what the manager tells its listener. SetUp()
 * wires log, listener, repository and credential; the test then calls Configure() and decides
 * itself whether to start the manager or to call single steps on it. Row names are built from
 * m_url, so the URL has to be set before rows are added or looked up by number. Events are stored
 * under the recorder's mutex, and its waits wake on each new one. TearDown() stops and releases
 * the manager while the listener it reports to still exists.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "../sdk/RealHttpClient.h"
#include "../sdk/RecordingLogManager.h"
#include "ProxyDatabaseFixture.h"
#include "Service/Download/ProxyClipDownloader.h"
#include "Service/Download/ProxyDownloadManager.h"
#include "ShotClips.h"
#include "SimulatedService.h"
#include "TestGate.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "WatchedHttpClient.h"
#include "appfw/logging/ISetLogManager.h"
#include "comptr.h"

namespace DownloadManagerTesting {

using namespace Trellick::Model::Repository;
using namespace Trellick::Model::Service;

// An upper limit only: the waits return as soon as their condition holds, so a passing test does
// not spend it.
constexpr auto kGenerous = std::chrono::seconds(30);

struct StatusEvent
{
    long long shotId;
    int shotNumber;
    DownloadStatus status;
    bool resume;
};

struct ProgressEvent
{
    long long shotId;
    int shotNumber;
    ProxyDownloadProgress progress;
};

// Records the manager's events; a hook may run inside each status event.
class RecordingDownloadListener : public IProxyDownloadEventListener
{
public:
    // The hook runs before the event is recorded and without the lock. It may therefore call
    // Statuses() and the like without a deadlock, but does not find its own event there, and a
    // test waiting for this status is not woken until the hook has returned.
    void OnShotDownloadStatusChanged(long long shotId, int shotNumber, DownloadStatus status, bool resume) override
    {
        // Read without the mutex, so the hook has to be set before the manager can raise events.
        if (m_onStatus)
            m_onStatus(StatusEvent{shotId, shotNumber, status, resume});
        Record([&] { m_statuses.push_back({shotId, shotNumber, status, resume}); });
    }
    void OnShotDownloadProgressUpdated(long long shotId, int shotNumber, const ProxyDownloadProgress& progress) override
    {
        // Stores a copy, as the reference is only good for the length of the call.
        Record([&] { m_progress.push_back({shotId, shotNumber, progress}); });
    }
    void OnDownloadError(int hr) override
    {
        Record([&] { m_errors.push_back(hr); });
    }
    void OnShotDownloadReason(long long, int shotNumber, int reason) override
    {
        Record([&] { m_reasons.push_back({shotNumber, reason}); });
    }

    // Runs inside every status event, on the thread that raised it.
    void SetStatusHook(std::function<void(const StatusEvent&)> hook) { m_onStatus = std::move(hook); }

    // Returns a copy made under the lock, so the caller can walk it while further events arrive.
    std::vector<StatusEvent> Statuses()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_statuses;
    }
    // Takes no lock itself: Statuses() does, and the mutex is not recursive, so locking here as
    // well would deadlock.
    std::vector<DownloadStatus> StatusesOf(int shotNumber)
    {
        std::vector<DownloadStatus> found;
        for (const StatusEvent& event : Statuses())
        {
            if (event.shotNumber == shotNumber)
                found.push_back(event.status);
        }
        return found;
    }
    std::vector<ProgressEvent> Progress()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_progress;
    }
    std::vector<int> Errors()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_errors;
    }
    // The reasons told for shotNumber's row, in order.
    std::vector<int> ReasonsOf(int shotNumber)
    {
        // Repeats are kept: after (7, 1), (8, 2), (7, 1) the result for shot 7 is {1, 1}.
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<int> found;
        for (const auto& told : m_reasons)
            if (told.first == shotNumber)
                found.push_back(told.second);
        return found;
    }
    // Empties all four lists under one lock and leaves the hook in place. Call it before waiting
    // for a status the shot has already had, because WaitForStatus() would otherwise be satisfied
    // by the old event.
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_statuses.clear();
        m_progress.clear();
        m_errors.clear();
        m_reasons.clear();
    }

    // Waits until the shot has had the status; false after a generous deadline.
    bool WaitForStatus(int shotNumber, DownloadStatus status)
    {
        // Reads m_statuses directly, as WaitUntil() already holds the mutex and Statuses() would
        // lock it again. Events from before the call count as well.
        return WaitUntil([&] {
            for (const StatusEvent& event : m_statuses)
            {
                if (event.shotNumber == shotNumber && event.status == status)
                    return true;
            }
            return false;
        });
    }

    // Waits until predicate (called with the recorder's lock held) holds.
    template <class Predicate>
    bool WaitUntil(Predicate predicate)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is tested before the first sleep, after each wake-up and once more at the
        // deadline, so a change that came before the call is not missed. The result is the
        // predicate's last answer.
        return m_changed.wait_for(lock, kGenerous, predicate);
    }

private:
    // Applies the change under the lock and notifies after releasing it, so a woken waiter can
    // take the mutex at once. All waiters are woken because each may wait for a different
    // condition.
    template <class Change>
    void Record(Change change)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            change();
        }
        m_changed.notify_all();
    }

    std::function<void(const StatusEvent&)> m_onStatus;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<StatusEvent> m_statuses;
    std::vector<ProgressEvent> m_progress;
    std::vector<int> m_errors;
    std::vector<std::pair<int, int>> m_reasons;   // shot number, reason
};

// Declared ahead because ClipScript takes a reference to the class, while the class keeps a
// ClipScript.
class ScriptedClipDownloader;
using ClipScript = std::function<HRESULT(ScriptedClipDownloader&)>;

// A clip downloader whose run is a script of the test instead of a transfer.
class ScriptedClipDownloader : public ProxyClipDownloader
{
public:
    ScriptedClipDownloader(const ProxyDownloadSettings& settings, const ProxyRepositoryHolder& repository,
                           const ZephrantWebServiceHolder& webService, const Trellick::SDK::NetworkSettings& account,
                           const char* name, ClipScript script)
        : ProxyClipDownloader(settings, repository, webService, account, name), m_repository(repository),
          m_script(std::move(script))
    {
    }
    // Stops the run here, while m_script still exists. By the time the base destructor runs the
    // script is destroyed and OnRun() no longer leads to this class.
    ~ScriptedClipDownloader() override { Stop(-1); }

    // Reads the requested clip's rows and publishes their identity as a real
    // downloader does; false when a row is missing.
    bool Identify()
    {
        IProxyRepository* repository = m_repository.Get();
        ComPtr<IProxyClipData> clip;
        ComPtr<IProxyShotData> shot;
        // The order matters: the clip is only asked for its shot once GetClip() has succeeded.
        // When either row is missing, the identity is left as it was.
        if (repository->GetClip(GetRequestedClipId(), &clip) != S_OK ||
            repository->GetShot(clip->ShotID(), &shot) != S_OK)
            return false;
        // Shot and clip numbers are parsed out of the rows' names, so rows must carry names such
        // as AddShotRow() and AddClipRow() give them.
        SetIdentity(shot->Id(), RepositoryUtil::GetProxyShotNumber(shot->Name()), clip->Id(),
                    RepositoryUtil::GetProxyClipNumber(clip));
        return true;
    }
    // Writes the clip row as a finished download does.
    void MarkDownloaded(long long size)
    {
        IProxyRepository* repository = m_repository.Get();
        ComPtr<IProxyClipData> clip;
        // A failed assertion leaves only this method; the script that called it runs on and still
        // returns its own result.
        ASSERT_EQ(S_OK, repository->GetClip(GetRequestedClipId(), &clip));
        clip->SetStatus(ClipStatus::Downloaded);
        clip->SetContentSize(size);
        clip->SetDownloadSize(size);
        ASSERT_EQ(S_OK, repository->UpdateClip(clip->Id(), clip, nullptr, 0));
        // Reported after the row is written, so whoever reacts to the full progress finds the clip
        // already Downloaded. A size of 1000 gives 1000 in all three byte counts and a progress of
        // 1.0.
        DownloadProgress done;
        done.progress = 1.0f;
        done.totalBytes = size;
        done.receivedBytes = size;
        done.writtenBytes = size;
        Report(done);
    }
    void Report(const DownloadProgress& progress) { SetDownloadProgress(progress); }
    // Ends as a run whose video's bytes showed verdict when its download ended.
    void Showed(Trellick::Model::Service::ClipBytes::Verdict verdict) { SetVideoVerdict(verdict); }
    // A script that loops or waits has to ask this itself, or a stop request will not end it.
    bool StopRequested() const { return IsStopRequested(); }

protected:
    // The script's return value becomes the result of the run, just as a transfer's result would.
    HRESULT OnRun() override { return m_script(*this); }

private:
    // A reference, not a copy: the holder passed to the constructor has to outlive this
    // downloader.
    const ProxyRepositoryHolder& m_repository;
    ClipScript m_script;
};

// The manager with its inner steps reachable and its clip downloaders scripted.
class TestableDownloadManager : public ProxyDownloadManager
{
public:
    using ProxyDownloadManager::ProcessImcompleteShotDownload;
    using ProxyDownloadManager::Queues;
    using ProxyDownloadManager::RetryPauses;

    // This and the forwarders below call a single step directly on the caller's thread, so the
    // test gets its result at once and can check the rows right after it.
    HRESULT AddShotDownloadRequest(IProxyShotData* pShot, bool resume, bool priority)
    {
        return Requests().AddShotDownloadRequest(pShot, resume, priority);
    }

    // The dispatch's steps.
    HRESULT RequestShotDownload(long long shotId, bool resume, bool priority)
    {
        return Dispatch().RequestShotDownload(shotId, resume, priority);
    }
    void HandleClipResult(ProxyClipDownloader& downloader, const ClipDownloadRequest& request, bool atStop)
    {
        Dispatch().HandleClipResult(downloader, request, atStop);
    }

    // The completion's steps.
    HRESULT UpdateShotData(long long shotId, std::string uploadDate, bool resume)
    {
        return Completion().UpdateShotData(shotId, std::move(uploadDate), resume);
    }
    HRESULT UpdateImcompleteShotStatus() { return Completion().UpdateImcompleteShotStatus(); }
    void SetDownloadedEventDelay(std::chrono::milliseconds delay) { Completion().SetDownloadedEventDelay(delay); }

    // The shot list walk's steps.
    HRESULT UpdateShotList() { return Sync().UpdateShotList(); }
    HRESULT ProcessWaitingShotDownload() { return Sync().ProcessWaitingShotDownload(); }
    // The list is passed on by reference, so the caller sees whatever the step changes in it.
    HRESULT RegistRequestShots(std::vector<ShotDownloadRequest>& requests)
    {
        return Sync().RegistRequestShots(requests);
    }
    HRESULT ProcessAutoDownload() { return Sync().ProcessAutoDownload(); }
    HRESULT RegisterShotEntry(Trellick::SDK::IShotEntryElement* pEntry, const std::string& name, bool force,
                              IProxyShotData** ppShot)
    {
        return Sync().Registrar().RegisterShotEntry(pEntry, name, force, ppShot);
    }
    void SetRegistrationWaitLimit(std::chrono::milliseconds limit) { Sync().SetRegistrationWaitLimit(limit); }

    // Scripted downloaders from now on; none set: the real clip downloader.
    void SetScript(ClipScript script) { m_script = std::move(script); }
    // A clip downloader of class T made as the pool's are, for the test to run.
    template <class T = ProxyClipDownloader, class... More>
    std::unique_ptr<T> MakeClipDownloader(const char* name, More&&... more)
    {
        // Wraps the new downloader so that the test owns it. Further arguments follow the name,
        // which is how a ScriptedClipDownloader gets its script.
        return std::unique_ptr<T>(NewClipDownloader<T>(name, std::forward<More>(more)...));
    }
    // One name for each downloader made, in order of creation and with repeats, whether it was a
    // real or a scripted one.
    std::vector<std::string> CreatedNames()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_names;
    }

protected:
    // Notes the name under the lock, then makes the downloader outside it. The choice between real
    // and scripted falls at creation, so a later SetScript() does not change downloaders that
    // exist already.
    ProxyClipDownloader* CreateClipDownloader(const char* name) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_names.push_back(name);
        }
        if (!m_script)
            return ProxyDownloadManager::CreateClipDownloader(name);
        return NewClipDownloader<ScriptedClipDownloader>(name, m_script);
    }

private:
    // Not guarded by m_mutex, so set it before downloaders can be created. Each downloader holds
    // its own std::function, but what the script captures by reference is shared, and parallel
    // downloads may use it at the same time.
    ClipScript m_script;
    std::mutex m_mutex;
    std::vector<std::string> m_names;
};

// The data set's description of a shot of the shared simulated service.
inline QJsonObject DatasetShot(int number)
{
    // Gives an empty object both when the file cannot be opened and when no shot has the number,
    // so a caller should check for that before reading values.
    QFile file(QString::fromStdString(SimulatedService::DataDir() + "/dataset.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    for (const QJsonValue& shot : QJsonDocument::fromJson(file.readAll()).object().value("shots").toArray())
    {
        if (shot.toObject().value("number").toInt() == number)
            return shot.toObject();
    }
    return QJsonObject();
}

// The requests of a queue in their order, put back as they were.
template <class T>
std::vector<T> QueueContents(Trellick::Model::Service::RequestQueue<T>& queue)
{
    // The queue is drained and then refilled front to back: A, B, C come out and go in again as A,
    // B, C. In between it is empty, so no other thread should be using it during the call.
    std::vector<T> items;
    T item;
    while (queue.GetRequest(item))
        items.push_back(item);
    for (const T& back : items)
        queue.AddRequest(back, false);
    return items;
}

// A download manager on a new database, configured for a service (the shared
// simulated service unless a test gives another URL), with a recording
// listener and log. Rows can be made directly for shots the service does not know.
class DownloadManagerFixture : public ProxyDatabaseFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, since m_directory and m_repository are used below.
        ProxyDatabaseFixture::SetUp();
        // Only composes the path; the folder itself is not created here.
        m_downloadDirectory = m_directory.filePath("download").toStdString();
        m_pLog.Attach(new RecordingLogManager());
        m_pLog->AddRef();
        m_pManager = new TestableDownloadManager();
        // The reference is held by m_manager. m_pManager stays a plain pointer to the same object,
        // for the steps that the interface does not offer.
        ASSERT_EQ(S_OK, m_pManager->NonDelegatingQueryInterface(IID_IProxyDownloadManager,
                                                                reinterpret_cast<void**>(&m_manager)));
        m_pManager->SetLogManager(m_pLog);
        // The manager is given the address of a fixture member, which is why TearDown() has to
        // release it before the fixture is destroyed.
        ASSERT_EQ(S_OK, m_pManager->SetDownloadEventListener(&m_listener));
        ASSERT_EQ(S_OK, m_pManager->SetRepository(m_repository));
        ASSERT_EQ(S_OK, m_pManager->SetCredential({SimulatedService::User(), SimulatedService::Password()}));
    }

    void TearDown() override
    {
        // TearDown() also runs after a failed assertion in SetUp(), when m_manager may still be
        // empty. Stopping before the release ends the manager's work while the listener, log and
        // database are still there.
        if (m_manager)
            m_manager->Stop(-1);
        m_manager.Reset();
    }

    // Only builds the value. A test that passes it to SetDownloadSettings() itself must also set
    // m_url, as Configure() does.
    ProxyDownloadSettings Settings(const std::string& url, int parallel = 2)
    {
        ProxyDownloadSettings settings;
        settings.url = url;
        settings.downloadDirectory = m_downloadDirectory;
        settings.temporaryDirectory = m_directory.filePath("work").toStdString();
        settings.updateIntervalSec = 1;
        settings.fileNameRule = 1;
        settings.parallelDownloads = parallel;
        return settings;
    }

    // Stores the URL for the row names as well as in the settings; the two have to agree, or
    // lookups by number miss the rows the manager writes.
    void Configure(const std::string& url, int parallel = 2)
    {
        m_url = url;
        ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(Settings(url, parallel)));
    }

    // A new web service of the test's own, logged in to url through the HTTP client.
    static void LogIn(const std::string& url, appfw::net::IHttpClient* pClient,
                      ComPtr<Trellick::SDK::IWebService>& webService)
    {
        // The service is handed back through a reference parameter because the ASSERT macros need
        // a function that returns void. Resetting first drops any earlier service before the
        // pointer's address is passed on.
        webService.Reset();
        ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(Trellick::SDK::CLSID_WebService, Trellick::SDK::IID_IWebService,
                                                   reinterpret_cast<void**>(&webService)));
        // Set before Login(), so that the login request goes through this client too.
        webService->SetHttpClient(pClient);
        Trellick::SDK::NetworkSettings account;
        account.url = url;
        account.userId = SimulatedService::User();
        account.password = SimulatedService::Password();
        ASSERT_EQ(S_OK, webService->SetNetworkSettings(account));
        ASSERT_EQ(S_OK, webService->Login(nullptr));
    }

    // Such a web service on the framework's real HTTP client.
    static ComPtr<Trellick::SDK::IWebService> LoggedInWebService(const std::string& url)
    {
        ComPtr<Trellick::SDK::IWebService> webService;
        // A failure inside LogIn() is recorded but does not stop this method, which then returns a
        // service that is not logged in, or none.
        LogIn(url, CreateRealHttpClient(), webService);
        return webService;
    }

    // The manager on a web service logged in to url that it shares with the
    // test (m_webService), whose requests the test watches (m_pClient).
    void ShareWatchedWebService(const std::string& url)
    {
        // Kept as a member so that the test can look at the requests after the manager has made
        // them.
        m_pClient = new WatchedHttpClient();
        // An ASSERT inside LogIn() only leaves LogIn(); this wrapper makes its failure end this
        // method too, before the manager gets an unusable service.
        ASSERT_NO_FATAL_FAILURE(LogIn(url, m_pClient, m_webService));
        m_pManager->SetZephrantWebService(m_webService);
    }

    // Such a web service handed to the manager, logging where the manager does.
    void InjectWebService(const std::string& url)
    {
        ComPtr<Trellick::SDK::IWebService> webService = LoggedInWebService(url);
        ComPtr<appfw::logging::ISetLogManager> setter;
        // A service without this interface is still handed over; its messages then do not get to
        // m_pLog through this call.
        if (SUCCEEDED(webService->QueryInterface(appfw::logging::IID_ISetLogManager,
                                                 reinterpret_cast<void**>(&setter))))
            setter->SetLogManager(m_pLog);
        m_pManager->SetZephrantWebService(webService);
    }

    // Waits until condition holds; false after a generous deadline.
    static bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = kGenerous)
    {
        // A steady clock, so that setting the system time cannot shorten or lengthen the wait.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition())
        {
            // Checked only after the condition has failed, so the condition is tested at least
            // once, and one that comes true during the last sleep still counts. At 20 ms a round,
            // the default limit allows at most about 1500 rounds.
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // A Shot row with clips for a shot number of the test's own; its Id. Its
    // top clip is the clip of index 0, which the others follow.
    long long AddShotRow(int number, int clips, bool published = true, ShotStatus status = ShotStatus::None)
    {
        // Shot 12 with 3 clips gets the global clip ID GC120 and clips GC120, GC121 and GC122,
        // named C120 to C122.
        auto shot = NewShot(RepositoryUtil::MakeProxyShotName(m_url.c_str(), std::to_string(number).c_str()).c_str());
        shot->SetGlobalClipID(GlobalClipId(number, 0).c_str());
        shot->SetPublished(published);
        shot->SetStatus(status);
        shot->SetCreateDateAndTime({2024, 1, 5, 10, 20, 30, 540});
        // Stored before the clips are made, as each clip row carries the shot's Id. EXPECT is used
        // because ASSERT cannot return from a function with a result.
        EXPECT_EQ(S_OK, m_repository->SetShot(shot));
        for (int i = 0; i < clips; ++i)
            AddClipRow(shot->Id(), number, i);
        return shot->Id();
    }

    long long AddClipRow(long long shotId, int shotNumber, int index)
    {
        // Sets no status, sizes or asset path; SetClip() does that for tests that need them.
        // shotId and shotNumber are not checked against each other, so the caller has to pass a
        // matching pair.
        auto clip = NewRecord<IProxyClipData>(RepositoryDataType::ProxyClipData, IID_IProxyClipData);
        clip->SetShotID(shotId);
        clip->SetName(
            RepositoryUtil::MakeProxyClipName(m_url.c_str(), std::to_string(shotNumber * 10 + index).c_str()).c_str());
        clip->SetIndex(index);
        clip->SetGlobalClipID(GlobalClipId(shotNumber, index).c_str());
        clip->SetClipName(("C" + std::to_string(shotNumber * 10 + index)).c_str());
        EXPECT_EQ(S_OK, m_repository->SetClip(clip));
        return clip->Id();
    }

    static std::string GlobalClipId(int shotNumber, int index)
    {
        // Ids are unique only for indexes 0 to 9: index 10 of shot 12 would give GC130, which is
        // also index 0 of shot 13.
        return "GC" + std::to_string(shotNumber * 10 + index);
    }

    // Reads the row anew on each call. A missing row is recorded as a failure but the method still
    // returns, so use it for Ids known to exist and ShotByNumber() for a row that may not be there
    // yet.
    ComPtr<IProxyShotData> Shot(long long id)
    {
        ComPtr<IProxyShotData> shot;
        EXPECT_EQ(S_OK, m_repository->GetShot(id, &shot));
        return shot;
    }

    void Suspend(long long shotId)
    {
        auto shot = Shot(shotId);
        shot->SetSuspendFlag(true);
        // Names SuspendFlag as the property to update, since the object also carries all the other
        // values read a moment before.
        ASSERT_EQ(S_OK, m_repository->UpdateShot(shotId, shot, ProxyShotDataProperty::SuspendFlag));
    }

    // The result of GetShot() is deliberately not checked: polling tests call this before the row
    // exists and test the returned pointer.
    ComPtr<IProxyShotData> ShotByNumber(int number)
    {
        ComPtr<IProxyShotData> shot;
        m_repository->GetShot(
            RepositoryUtil::MakeProxyShotName(m_url.c_str(), std::to_string(number).c_str()).c_str(), &shot);
        return shot;
    }

    std::vector<ComPtr<IProxyClipData>> Clips(long long shotId) { return ShotClips(m_repository.Get(), shotId); }

    // Reads the row first and changes four values, so the others stay as stored. Leaving out
    // assetPath does not keep the old path but sets an empty one.
    void SetClip(long long clipId, ClipStatus status, long long downloaded, long long content,
                 const char* assetPath = "")
    {
        ComPtr<IProxyClipData> clip;
        ASSERT_EQ(S_OK, m_repository->GetClip(clipId, &clip));
        clip->SetStatus(status);
        clip->SetDownloadSize(downloaded);
        clip->SetContentSize(content);
        clip->SetAssetPath(assetPath);
        ASSERT_EQ(S_OK, m_repository->UpdateClip(clipId, clip, nullptr, 0));
    }

    // Finds the text anywhere within a line, with case counting. A false only says that it has not
    // been logged so far.
    bool LogHas(const std::string& text)
    {
        for (const auto& line : m_pLog->Lines())
        {
            if (line.message.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::string m_url;
    std::string m_downloadDirectory;
    ComPtr<RecordingLogManager> m_pLog;
    // Declared before m_manager and so destroyed after it, even if the manager were not released
    // in TearDown().
    RecordingDownloadListener m_listener;
    // Owns nothing, and must not be used once TearDown() has reset m_manager.
    TestableDownloadManager* m_pManager = nullptr;
    ComPtr<IProxyDownloadManager> m_manager;
    // This and m_webService are filled only by ShareWatchedWebService(); they stay empty in other
    // tests, including those that use InjectWebService().
    ComPtr<WatchedHttpClient> m_pClient;
    ComPtr<Trellick::SDK::IWebService> m_webService;
};

} // namespace DownloadManagerTesting
