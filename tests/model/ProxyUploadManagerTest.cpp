/*
 * Runs the upload manager against the simulated service: files are queued under an id, sent by the
 * manager's threads, and reported to a listener as status and progress events. EventRecorder
 * stores those events, lets a test wait for a status and can hold the announcing thread at a
 * chosen one, so that states which pass quickly can be examined. Helper functions use the
 * service's admin endpoint to read its journal and to plant fault rules that delay answers.
 * Listener and web service are set before Start, whereas files may be added before or after it.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../sdk/RecordingLogManager.h"
#include "CallBack.h"
#include "Service/Upload/ProxyUploadManager.h"
#include "ServiceContainer.h"
#include "SimulatedService.h"
#include "TestGate.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "comptr.h"

using namespace Trellick::Model::Service;

namespace {

// One listener call of either kind. isProgress decides which value counts: a status event carries
// 0 as progress, and a progress event carries Requested merely as a filler, so status checks must
// filter on isProgress.
struct UploadEvent
{
    long long fileId;
    bool isProgress;
    UploadStatus status;
    float progress;
};

// Events may come on the thread that adds a file as well as on the service's threads, so the list
// is guarded by a mutex.
class EventRecorder : public IProxyUploadEventListener
{
public:
    void OnUploadStatusChanged(long long fileId, UploadStatus status) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back({fileId, false, status, 0.0f});
        }
        // The event is stored and the lock released before the thread blocks, so a test can still
        // read the history of a held file. The three fields are read without the lock, which is
        // why Hold has to come before Start.
        if (m_holds && fileId == m_heldFileId && status == m_heldStatus)
        {
            m_held.Open();
            m_release.Wait();
        }
    }
    void OnUploadProgressUpdated(long long fileId, float progress) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back({fileId, true, UploadStatus::Requested, progress});
    }

    // Events of several files may be mixed in the list; the filtered copy keeps the order of
    // arrival within one file.
    std::vector<UploadEvent> Events(long long fileId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<UploadEvent> found;
        std::copy_if(m_events.begin(), m_events.end(), std::back_inserter(found),
                     [fileId](const UploadEvent& e) { return e.fileId == fileId; });
        return found;
    }

    // The status changes of fileId, in order.
    std::vector<UploadStatus> Statuses(long long fileId)
    {
        std::vector<UploadStatus> statuses;
        for (const auto& e : Events(fileId))
        {
            if (!e.isProgress)
                statuses.push_back(e.status);
        }
        return statuses;
    }

    // Searches the whole history, so a status that has already been passed still counts. As the
    // history is not cleared, waiting for a status that an id has reached before returns at once.
    // The deadline is tested after the look, so at least one look takes place.
    bool WaitForStatus(long long fileId, UploadStatus status, int seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;)
        {
            const auto statuses = Statuses(fileId);
            if (std::find(statuses.begin(), statuses.end(), status) != statuses.end())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // The thread that announces this status of fileId stops there until
    // Release. Set before the manager starts.
    void Hold(long long fileId, UploadStatus status)
    {
        m_holds = true;
        m_heldFileId = fileId;
        m_heldStatus = status;
    }
    // False means that the awaited announcement did not come within a minute.
    bool WaitUntilHeld() { return m_held.WaitFor(std::chrono::seconds(60)); }
    void Release() { m_release.Open(); }

private:
    std::mutex m_mutex;
    std::vector<UploadEvent> m_events;
    bool m_holds = false;
    long long m_heldFileId = 0;
    UploadStatus m_heldStatus = UploadStatus::Requested;
    TestGate m_held;
    TestGate m_release;
};

// A request to the simulated service's admin endpoint; the answer's body.
std::string Admin(appfw::net::HttpRequestType type, const std::string& path, const std::string& body = std::string())
{
    // The client comes from the application's service container, so one must be registered there
    // before any helper that uses this function runs.
    const auto pClient =
        Trellick::Model::ServiceContainer::Instance().GetContainer().GetInstance<appfw::net::IHttpClient>();
    ComPtr<appfw::net::IHttpRequest> pRequest;
    pClient->CreateRequest(type, &pRequest);
    pRequest->SetURL((SimulatedService::AdminUrl() + path).c_str());
    if (!body.empty())
        pRequest->SetContent(reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
    ComPtr<appfw::net::IHttpResponse> pResponse;
    // A failed request looks like an empty answer. UploadsStoredAs then finds nothing and
    // FaultGuard has no id, which the tests check.
    if (FAILED(pClient->SendRequest(pRequest, &pResponse, 0)))
        return std::string();
    int length = 0;
    // The first call has no buffer and asks for the length, the second fills a string of that
    // size. The length starts at 0 and is clamped, so a failed or negative result gives an empty
    // string.
    pResponse->GetContent(nullptr, 0, &length);
    std::string content(static_cast<size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        pResponse->GetContent(reinterpret_cast<unsigned char*>(&content[0]), length, nullptr);
    return content;
}

// The journal entries of authenticated uploads that stored the file name.
std::vector<QJsonObject> UploadsStoredAs(const std::string& name)
{
    std::vector<QJsonObject> found;
    const QByteArray journal = QByteArray::fromStdString(Admin(appfw::net::HttpRequestType::GET, "journal"));
    for (const QByteArray& line : journal.split('\n'))
    {
        // The journal holds one JSON object per line. A blank or broken line parses to an empty
        // object, whose missing method fails the comparison below.
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        // An attempt that stored nothing, or stored another name, is left out, so the number of
        // results is the number of times this file was saved for a user.
        if (entry.value("method").toString() == "POST" && entry.value("path").toString() == "rest/upload/proxy" &&
            entry.value("stored").toString().toStdString() == name && !entry.value("user").isNull())
            found.push_back(entry);
    }
    return found;
}

// A fault rule of the simulated service for the lifetime of the guard.
class FaultGuard
{
public:
    explicit FaultGuard(const std::string& rule)
    {
        const QByteArray answer = QByteArray::fromStdString(Admin(appfw::net::HttpRequestType::POST, "faults", rule));
        const QJsonValue id = QJsonDocument::fromJson(answer).object().value("id");
        // The id may come as a string or as a number, so 7 and "7" both become the text 7. With
        // anything else the id stays empty, and the destructor has nothing to delete.
        m_id = id.isString() ? id.toString().toStdString() : id.isDouble() ? std::to_string(id.toInt()) : "";
    }
    // An ASSERT leaves a test by a plain return, so the rule is removed even when the test fails
    // half way and does not delay later uploads.
    ~FaultGuard()
    {
        if (!m_id.empty())
            Admin(appfw::net::HttpRequestType::DELETE, "faults/" + m_id);
    }
    const std::string& Id() const { return m_id; }

private:
    std::string m_id;
};

class ProxyUploadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_pLog.Attach(new RecordingLogManager());
        m_pLog->AddRef();
        m_pManager.Attach(new ProxyUploadManager());
        m_pManager->AddRef();
        m_pManager->SetLogManager(m_pLog);
    }

    void TearDown() override
    {
        // The release must come first: Stop(-1) waits without limit, and a thread still held in
        // the listener would keep it waiting. This matters when a test fails before its own
        // Release. The stop in turn has to precede the destruction of m_listener, which happens
        // before that of m_pManager.
        m_listener.Release();
        if (m_pManager)
            m_pManager->Stop(-1);
    }

    // Settings and account of the simulated service; the service logs in itself.
    void UseSimulatedService(int workers, const std::string& password)
    {
        ProxyUploadSettings settings;
        settings.url = SimulatedService::Url();
        settings.parallelUploads = workers;
        ASSERT_EQ(S_OK, m_pManager->SetUploadSettings(settings));
        NetworkCredential credential;
        credential.userId = SimulatedService::User();
        credential.password = password;
        ASSERT_EQ(S_OK, m_pManager->SetCredential(credential));
    }

    // A file of size bytes in the temporary folder, named uniquely for this run.
    std::string MakeFile(const std::string& stem, int size, QByteArray* pContent = nullptr)
    {
        // Stem, process id and current milliseconds make up the name. The service stores uploads
        // under it, and a test expects exactly one journal entry per name, so a name from an
        // earlier run must not return.
        const QString name = QString("%1-%2-%3.mp4")
                                 .arg(QString::fromStdString(stem))
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QDateTime::currentMSecsSinceEpoch());
        QByteArray content(size, '\0');
        // Gives a varied, repeatable content: the first three bytes are 0, 221 and 187 (7919 >> 3
        // is 989, whose low byte is 221). The product exceeds 32 bits in a file of 3 MiB, so it is
        // computed unsigned, where it wraps in a defined way.
        for (int i = 0; i < size; ++i)
            content[i] = static_cast<char>((static_cast<unsigned>(i) * 7919u) >> 3);
        QFile file(m_dir.filePath(name));
        // ASSERT can be used only in functions that return void, so a failed open is noted here
        // and the function goes on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        if (pContent != nullptr)
            *pContent = content;
        return m_dir.filePath(name).toStdString();
    }

    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole string comes back.
    static std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

    bool Logged(const std::string& text)
    {
        for (const auto& line : m_pLog->Lines())
        {
            if (line.message.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    QTemporaryDir m_dir;
    ComPtr<RecordingLogManager> m_pLog;
    ComPtr<ProxyUploadManager> m_pManager;
    EventRecorder m_listener;
};

TEST_F(ProxyUploadManagerTest, UploadsFilesToTheServiceWithProgress)
{
    UseSimulatedService(2, SimulatedService::Password());
    ASSERT_EQ(S_OK, m_pManager->SetUploadEventListener(&m_listener));
    QByteArray firstContent;
    QByteArray secondContent;
    // With two workers the large and the small file can be under way at the same time, so the
    // checks below go by file and assume no order between the two.
    const std::string first = MakeFile("first", 3 * 1024 * 1024, &firstContent);
    const std::string second = MakeFile("second", 1000, &secondContent);
    long long firstId = -1;
    long long secondId = -1;
    ASSERT_EQ(S_OK, m_pManager->AddUploadFile(-1, first.c_str(), &firstId));
    ASSERT_EQ(S_OK, m_pManager->AddUploadFile(-1, second.c_str(), &secondId));
    // Passing -1 asks the manager for an id; its counter starts at 0.
    EXPECT_EQ(0, firstId);
    EXPECT_EQ(1, secondId);
    EXPECT_TRUE(m_listener.Statuses(0).empty()) << "files added while stopped are announced at start";

    ASSERT_EQ(S_OK, m_pManager->Start());
    for (const long long id : {firstId, secondId})
        ASSERT_TRUE(m_listener.WaitForStatus(id, UploadStatus::Uploaded, 60)) << id;

    for (const long long id : {firstId, secondId})
    {
        EXPECT_EQ((std::vector<UploadStatus>{UploadStatus::Requested, UploadStatus::Uploading, UploadStatus::Uploaded}),
                  m_listener.Statuses(id));
        // The exact status list above ends with Uploaded, and that is the last event of the file,
        // so the one before it is the last progress report. For Requested, Uploading, 0.5, 1.0,
        // Uploaded that is index 3 of 5.
        const auto events = m_listener.Events(id);
        ASSERT_GE(events.size(), 2u);
        EXPECT_TRUE(events[events.size() - 2].isProgress);
        EXPECT_EQ(1.0f, events[events.size() - 2].progress) << "the last progress is complete";
        for (const auto& e : events)
        {
            if (e.isProgress)
            {
                EXPECT_TRUE(e.progress >= 0.0f && e.progress <= 1.0f) << e.progress;
            }
        }
    }

    const std::pair<std::string, QByteArray> stored[] = {{first, firstContent}, {second, secondContent}};
    for (const auto& file : stored)
    {
        // Reads the stored copy straight from the service's data folder, so the service has to run
        // on the same machine as the test.
        QFile copy(QString::fromStdString(SimulatedService::DataDir() + "/upload/" + BaseName(file.first)));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << copy.fileName().toStdString();
        EXPECT_TRUE(copy.readAll() == file.second) << "stored bytes differ: " << file.first;
        const auto uploads = UploadsStoredAs(BaseName(file.first));
        // Exactly one entry shows that the file was not sent and stored a second time.
        ASSERT_EQ(1u, uploads.size());
        EXPECT_EQ(SimulatedService::User(), uploads[0].value("user").toString().toStdString());
    }
    EXPECT_TRUE(Logged("Finish to upload proxy file : FileID=0"));
    EXPECT_EQ(S_OK, m_pManager->Stop(-1));
}

TEST_F(ProxyUploadManagerTest, RefusedAndMissingFilesEndInError)
{
    UseSimulatedService(1, SimulatedService::Password());
    ASSERT_EQ(S_OK, m_pManager->SetUploadEventListener(&m_listener));
    const std::string blank = m_dir.filePath("with blank.mp4").toStdString();
    QFile file(QString::fromStdString(blank));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("data");
    file.close();
    const std::string missing = m_dir.filePath("missing.mp4").toStdString();
    // With an explicit id the output pointer may be null. Both files are accepted here although
    // neither can be uploaded.
    ASSERT_EQ(S_OK, m_pManager->AddUploadFile(4, blank.c_str(), nullptr));
    ASSERT_EQ(S_OK, m_pManager->AddUploadFile(5, missing.c_str(), nullptr));

    ASSERT_EQ(S_OK, m_pManager->Start());
    for (const long long id : {4LL, 5LL})
    {
        ASSERT_TRUE(m_listener.WaitForStatus(id, UploadStatus::Error, 30)) << id;
        // Uploading comes before Error in both cases: the files are examined after they have been
        // taken from the queue, not when they are added.
        EXPECT_EQ((std::vector<UploadStatus>{UploadStatus::Requested, UploadStatus::Uploading, UploadStatus::Error}),
                  m_listener.Statuses(id));
    }
    // A space in the file name is enough to be refused with this message.
    EXPECT_TRUE(Logged("Files with double-byte characters in the file name cannot be uploaded."));
    EXPECT_TRUE(Logged("Failed to upload proxy file : FileID=5"));
}

TEST_F(ProxyUploadManagerTest, IdsArgumentsAndStates)
{
    // A value that the manager is not expected to hand out, so that finding it unchanged shows
    // that the refused calls did not write an id.
    long long id = -2;
    EXPECT_EQ(E_POINTER, m_pManager->AddUploadFile(-1, nullptr, &id));
    EXPECT_EQ(E_INVALIDARG, m_pManager->AddUploadFile(-1, "", &id));
    EXPECT_EQ(-2, id);
    EXPECT_EQ(S_OK, m_pManager->AddUploadFile(-1, "/a.mp4", &id));
    EXPECT_EQ(0, id) << "refused files take no id";
    EXPECT_EQ(S_OK, m_pManager->AddUploadFile(10, "/b.mp4", &id));
    EXPECT_EQ(10, id);
    EXPECT_EQ(S_OK, m_pManager->AddUploadFile(-1, "/c.mp4", &id));
    EXPECT_EQ(1, id) << "an explicit id does not move the counter";
    // A cancel is refused while the service is stopped. On a running service an id with nothing to
    // cancel gives S_OK, as CancelStopsTheRunningUpload shows.
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_pManager->CancelUploadFile(0));
    EXPECT_EQ(E_INVALIDARG, m_pManager->SetUploadSettings(ProxyUploadSettings()));

    // A web service without HTTP client: it gives no uploader, so every upload fails.
    ComPtr<Trellick::SDK::IWebService> pWebService;
    ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(Trellick::SDK::CLSID_WebService, Trellick::SDK::IID_IWebService,
                                               reinterpret_cast<void**>(&pWebService)));
    ComPtr<IZephrantWebServiceSetter> pSetter;
    ASSERT_EQ(S_OK, m_pManager->NonDelegatingQueryInterface(IID_IZephrantWebServiceSetter,
                                                            reinterpret_cast<void**>(&pSetter)));
    ASSERT_EQ(S_OK, pSetter->SetZephrantWebService(pWebService));
    ASSERT_EQ(S_OK, m_pManager->SetUploadEventListener(&m_listener));

    // The service thread stops at its first announcement, before it queues the
    // files added while stopped, so it takes nothing until released.
    m_listener.Hold(0, UploadStatus::Requested);
    ASSERT_EQ(S_OK, m_pManager->Start());
    ASSERT_TRUE(m_listener.WaitUntilHeld());
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_pManager->SetUploadEventListener(nullptr));
    // A file added to a running service is announced on the caller's thread, so this call returns
    // although the service thread is held.
    EXPECT_EQ(S_OK, m_pManager->AddUploadFile(20, "/d.mp4", nullptr));
    // A refused call leaves the output as it was, so id still holds the 1 from the file added
    // before.
    EXPECT_EQ(E_INVALIDARG, m_pManager->AddUploadFile(20, "/e.mp4", &id)) << "id 20 is still waiting";
    EXPECT_EQ(1, id);
    m_listener.Release();
    // Waiting for Error also makes sure that file 20 has left the queue, which is what lets its id
    // be used again below.
    for (const long long fileId : {0LL, 10LL, 1LL, 20LL})
    {
        ASSERT_TRUE(m_listener.WaitForStatus(fileId, UploadStatus::Error, 60)) << fileId;
        // The error came after an announcement for each file, whether it was added before the
        // start or while the service thread was held.
        EXPECT_EQ(UploadStatus::Requested, m_listener.Statuses(fileId).front());
    }
    EXPECT_TRUE(Logged("Failed to upload proxy file : FileID=0, FileName=/a.mp4"));
    EXPECT_EQ(S_OK, m_pManager->AddUploadFile(20, "/e.mp4", nullptr)) << "the first has been taken";

    EXPECT_EQ(S_OK, m_pManager->Stop(-1));
    EXPECT_EQ(S_OK, m_pManager->AddUploadFile(-1, "/f.mp4", &id));
    // The counter had already given out 0 and 1, so getting 0 again shows that it was reset.
    EXPECT_EQ(0, id) << "a stop restarts the ids";
}

TEST_F(ProxyUploadManagerTest, CancelStopsTheRunningUpload)
{
    // The service holds its answers back, so the upload is still running when
    // canceled (uploads of other tests meanwhile are only slowed down).
    FaultGuard fault("POST rest/upload/proxy=delay:6000");
    ASSERT_FALSE(fault.Id().empty());
    UseSimulatedService(2, SimulatedService::Password());
    ASSERT_EQ(S_OK, m_pManager->SetUploadEventListener(&m_listener));
    const std::string path = MakeFile("cancel", 4096);
    ASSERT_EQ(S_OK, m_pManager->Start());
    ASSERT_EQ(S_OK, m_pManager->AddUploadFile(3, path.c_str(), nullptr));
    ASSERT_TRUE(m_listener.WaitForStatus(3, UploadStatus::Uploading, 60));
    // Uploading may be announced before the request is on its way; the pause lets the request
    // reach the service, which then withholds its answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // The uploader can end a request only once its answer has come.
    EXPECT_EQ(S_OK, m_pManager->CancelUploadFile(3));
    // The limit must be well above the 6 seconds of the delay, since the cancel takes effect only
    // after the answer.
    ASSERT_TRUE(m_listener.WaitForStatus(3, UploadStatus::Canceled, 60));
    // Leaves time for a late event. An Uploaded or Error sent after Canceled would lengthen the
    // list and fail the comparison.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ((std::vector<UploadStatus>{UploadStatus::Requested, UploadStatus::Uploading, UploadStatus::Canceled}),
              m_listener.Statuses(3));
    EXPECT_EQ(S_OK, m_pManager->CancelUploadFile(3)) << "nothing left to cancel is no failure";
}

TEST_F(ProxyUploadManagerTest, StopDuringAnUploadEndsItWithoutFurtherEvents)
{
    // The answer is held back long enough that a busy machine still stops first.
    FaultGuard fault("POST rest/upload/proxy=delay:6000");
    ASSERT_FALSE(fault.Id().empty());
    UseSimulatedService(1, SimulatedService::Password());
    ASSERT_EQ(S_OK, m_pManager->SetUploadEventListener(&m_listener));
    const std::string path = MakeFile("stopped", 4096);
    ASSERT_EQ(S_OK, m_pManager->Start());
    ASSERT_EQ(S_OK, m_pManager->AddUploadFile(6, path.c_str(), nullptr));
    ASSERT_TRUE(m_listener.WaitForStatus(6, UploadStatus::Uploading, 60));

    EXPECT_EQ(S_OK, m_pManager->Stop(-1));
    // Stop(-1) has waited for the threads to end, so the history is final and needs no further
    // pause. Uploading stays the last status: a stop, unlike a cancel, announces nothing for the
    // file it interrupts.
    EXPECT_EQ((std::vector<UploadStatus>{UploadStatus::Requested, UploadStatus::Uploading}), m_listener.Statuses(6));
}

TEST_F(ProxyUploadManagerTest, FailedLoginKeepsServiceStoppedAndFilesPending)
{
    UseSimulatedService(1, "wrong-password");
    ASSERT_EQ(S_OK, m_pManager->SetUploadEventListener(&m_listener));
    const std::string path = MakeFile("pending", 100);
    ASSERT_EQ(S_OK, m_pManager->AddUploadFile(8, path.c_str(), nullptr));

    // The login is part of Start, so a wrong password shows in its result and not as an error of
    // the file.
    EXPECT_TRUE(FAILED(m_pManager->Start()));
    EXPECT_EQ(static_cast<int>(ServiceStatus::Stopped), m_pManager->GetStatus());
    EXPECT_TRUE(Logged("Failed to login Zephrant server."));
    EXPECT_TRUE(m_listener.Statuses(8).empty());

    // New credentials alone are not enough: the web service made by the failed start belongs to
    // the old account and is dropped in the next step.
    UseSimulatedService(1, SimulatedService::Password());
    ASSERT_EQ(S_OK, m_pManager->SetZephrantWebService(nullptr)) << "drop the web service made with the bad account";
    ASSERT_EQ(S_OK, m_pManager->Start());
    // File 8 was added once, before the failed start. That it is uploaded now shows that it stayed
    // in the queue.
    ASSERT_TRUE(m_listener.WaitForStatus(8, UploadStatus::Uploaded, 30));
}

// The listener may call the service back, on its own thread and from another
// thread that it waits for, whether it hears of a file on the caller's thread
// or on the service thread (files added before the start).
TEST_F(ProxyUploadManagerTest, ListenerMayCallTheServiceBack)
{
    // Calls the manager from inside its own announcement. If the manager kept a lock while
    // announcing, the other thread would wait for that lock while this one waits for the thread,
    // and neither would go on.
    class CallingBack : public EventRecorder
    {
    public:
        explicit CallingBack(ProxyUploadManager& manager) : m_manager(manager) {}
        void OnUploadStatusChanged(long long fileId, UploadStatus status) override
        {
            // The limit of 100 ends the chain: file 1 adds 101, and 101 adds nothing more.
            if (status == UploadStatus::Requested && fileId < 100)
            {
                if (m_manager.GetStatus() == static_cast<int>(ServiceStatus::Running))
                    ++running;
                if (CallsBackFromAnotherThread([this, fileId] {
                        m_manager.AddUploadFile(fileId + 100, "/again.mp4", nullptr);
                        m_manager.CancelUploadFile(fileId);
                    }))
                    ++calledBack;
            }
            // Recorded last, so a test that sees Requested for a file knows that the calls back
            // have been made and the counters are up to date.
            EventRecorder::OnUploadStatusChanged(fileId, status);
        }
        // Atomic because file 1 is announced on the service thread and file 2 on the test's
        // thread, possibly at the same moment.
        std::atomic<int> running{0};
        std::atomic<int> calledBack{0};

    private:
        ProxyUploadManager& m_manager;
    };

    // A web service without HTTP client: every upload ends in an error.
    ComPtr<Trellick::SDK::IWebService> pWebService;
    ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(Trellick::SDK::CLSID_WebService, Trellick::SDK::IID_IWebService,
                                               reinterpret_cast<void**>(&pWebService)));
    ASSERT_EQ(S_OK, m_pManager->SetZephrantWebService(pWebService));
    ProxyUploadSettings settings;
    settings.url = "http://127.0.0.1:9/";
    ASSERT_EQ(S_OK, m_pManager->SetUploadSettings(settings));
    CallingBack listener(*m_pManager);
    ASSERT_EQ(S_OK, m_pManager->SetUploadEventListener(&listener));

    // The two files cover the two threads: this one is announced by the service thread after the
    // start, the next one directly inside AddUploadFile.
    ASSERT_EQ(S_OK, m_pManager->AddUploadFile(1, "/before.mp4", nullptr));
    ASSERT_EQ(S_OK, m_pManager->Start());
    ASSERT_EQ(S_OK, m_pManager->AddUploadFile(2, "/while.mp4", nullptr));
    // Files 101 and 102 exist only if the calls made from within the listener were accepted.
    for (const long long fileId : {1LL, 2LL, 101LL, 102LL})
        ASSERT_TRUE(listener.WaitForStatus(fileId, UploadStatus::Requested, 30)) << fileId;
    // The listener is local to this test, so the threads must have ended before it goes out of
    // scope.
    EXPECT_EQ(S_OK, m_pManager->Stop(-1));
    // Two is one for file 1 and one for file 2; 101 and 102 lie above the limit and are not
    // counted.
    EXPECT_EQ(2, listener.running.load());
    EXPECT_EQ(2, listener.calledBack.load());
}

} // namespace
