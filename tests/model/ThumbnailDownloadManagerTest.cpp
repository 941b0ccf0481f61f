/*
 * Runs ThumbnailDownloadManager against a simulated service that each test starts for itself.
 * SetUp makes the manager, gives it a log, credentials and a listener, and reads shot entries from
 * the service; the test then sets the download settings, queues requests and starts it. Workers
 * fetch the icons on other threads, so the tests wait for completions or log lines before they
 * compare the written files with those the service holds. Settings and listener are fixed while
 * the manager runs. Failures and cancelled downloads reach the log but not the listener.
 */
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "../sdk/RecordingLogManager.h"
#include "OwnSimulatedService.h"
#include "ThreadWakeups.h"
#include "Service/Thumbnail/ThumbnailDownloadManager.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "WaitFor.h"
#include "ZephrantUtil.h"
#include "comptr.h"

using namespace Trellick::Model::Service;
using appfw::logging::LogLevel;
using appfw::net::HttpRequestType;
using Trellick::SDK::IShotEntryElement;

namespace {

// An upper limit for waits that normally end much sooner. It costs time only when the awaited
// thing does not happen.
constexpr auto kGenerous = std::chrono::seconds(20);

// Keeps the path as a string of its own, because the pointer handed to the listener need not stay
// valid after the call.
struct Completion
{
    int shotNumber;
    std::string filePath;
};

// Stores each completion and wakes a waiting test. The calls come from the manager's threads, so
// the list is touched only under the mutex.
class RecordingThumbnailListener : public IThumbnailDownloadEventListener
{
public:
    void OnThumbnailDownloadCompleted(int shotNumber, const char* filePath) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_completions.push_back({shotNumber, filePath});
        }
        // The inner block has released the mutex by now, so a woken test can take it at once
        // instead of waiting for this thread.
        m_changed.notify_all();
    }

    // A copy, so that the test can walk through it without holding the lock.
    std::vector<Completion> Completions()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_completions;
    }

    // Completions that came before the call count too, as the condition is tested before any
    // sleep. It returns true at count or more, so a test that needs an exact number must check the
    // size afterwards, and false after 20 s.
    bool WaitForCount(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kGenerous, [&] { return m_completions.size() >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Completion> m_completions;
};

// Reads the file byte for byte. A missing file gives an empty string and no error, so comparing
// two missing files would succeed; a caller has to check one side for content where that matters.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The manager against a simulated service of the test's own, with shot
// entries read from that service and a web service the manager makes itself.
class ThumbnailDownloadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GoogleTest skips the test body after a failed ASSERT in SetUp, so no test runs without
        // its service.
        ASSERT_FALSE(m_server.Url().empty()) << "the simulated service did not start";
        ASSERT_TRUE(m_temp.isValid());
        m_pLog.Attach(new RecordingLogManager());
        m_pLog->AddRef();

        // Starts as a failure, so that a CreateInstance that leaves it unset is not taken for
        // success.
        HRESULT hr = E_FAIL;
        m_pObject = ThumbnailDownloadManager::CreateInstance(nullptr, &hr);
        ASSERT_EQ(S_OK, hr);
        // The interface obtained here is what keeps the object alive. m_pObject is a plain pointer
        // to the same object and may be used only as long as m_pManager is held.
        ASSERT_EQ(S_OK, m_pObject->NonDelegatingQueryInterface(IID_IThumbnailDownloadManager,
                                                               reinterpret_cast<void**>(&m_pManager)));
        ComPtr<appfw::logging::ISetLogManager> pSetLog;
        ASSERT_EQ(S_OK, m_pManager->QueryInterface(appfw::logging::IID_ISetLogManager,
                                                   reinterpret_cast<void**>(&pSetLog)));
        pSetLog->SetLogManager(m_pLog);
        ASSERT_EQ(S_OK, m_pManager->SetCredential({SimulatedService::User(), SimulatedService::Password()}));
        // Has to happen while the manager is stopped; a running one answers MODEL_E_INVALID_STATE.
        ASSERT_EQ(S_OK, m_pManager->SetDownloadEventListener(&m_listener));
        ReadEntries();
    }

    void TearDown() override
    {
        // The pointer is still null if SetUp ended early. Otherwise the manager must stop before
        // the members go: m_listener is destroyed ahead of m_pManager, and a running worker could
        // still report to it.
        if (m_pManager)
            m_pManager->Stop(-1);
    }

    // Reaches the class behind the interface, which the tests need for GetQueuedRequestCount. The
    // cast holds because SetUp made the object through that class.
    ThumbnailDownloadManager& Manager() { return *static_cast<ThumbnailDownloadManager*>(m_pObject); }

    // Returns the result instead of checking it, because some tests expect a refusal.
    HRESULT Configure(const std::string& directory, int parallelDownloads)
    {
        return m_pManager->SetDownloadSettings({m_server.Url(), directory, parallelDownloads});
    }

    // Fetches the first shots through a web service client of the test's own, apart from the one
    // the manager uses. A failed ASSERT leaves only this method, but SetUp ends right after it and
    // the test body is then skipped.
    void ReadEntries()
    {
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
        ComPtr<Trellick::SDK::IDataElementList> pList;
        ASSERT_TRUE(SUCCEEDED(pWebService->GetShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                       Trellick::SDK::SortItem::None, Trellick::SDK::SortOrder::None,
                                                       nullptr, nullptr, &pList, nullptr)));
        for (int i = 0; i < pList->GetElementCount(); ++i)
        {
            ComPtr<IShotEntryElement> pEntry;
            ASSERT_EQ(S_OK, pList->GetElement(i)->QueryInterface(Trellick::SDK::IID_IShotEntryElement,
                                                                 reinterpret_cast<void**>(&pEntry)));
            // The vector holds its own reference to each entry, so the entries outlive the list
            // they came from, which is released when this method returns.
            m_entries.push_back(pEntry);
        }
        // The tests index the entries without further checks. The most demanding one takes seven:
        // five icon types, one entry without an icon and one without content.
        ASSERT_GE(m_entries.size(), 8u);
    }

    // Needs an entry that still has its content and clip, so it cannot be used once a test has
    // called DeleteContent.
    static std::string GlobalClipId(IShotEntryElement* pEntry)
    {
        return pEntry->GetContent()->GetClip()->GetGlobalClipID();
    }

    // The data-set file behind an icon URL of the service.
    std::string ServedFile(IShotEntryElement* pEntry)
    {
        // The icon's URL has to begin with that of the service, since its first characters are cut
        // off by length alone and not compared.
        const std::string src = pEntry->GetIcon()->GetSrc();
        return ReadFile(SimulatedService::DataDir() + "/" + src.substr(m_server.Url().size()));
    }

    // Both the level and the text must match, so an expected error that was logged as mere
    // information does not count.
    bool HasLine(LogLevel level, const std::string& text)
    {
        for (const auto& line : m_pLog->Lines())
        {
            if (line.level == level && line.message.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    // An empty queue says only that the requests were taken, not that they are finished. A test
    // that needs their outcome has to wait for a completion or a log line as well.
    bool WaitForEmptyQueue()
    {
        const auto deadline = std::chrono::steady_clock::now() + kGenerous;
        while (Manager().GetQueuedRequestCount() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return Manager().GetQueuedRequestCount() == 0;
    }

    // A service for each test keeps the faults it is told to produce, and its journal of requests,
    // from reaching into other tests.
    OwnSimulatedService m_server;
    QTemporaryDir m_temp;
    ComPtr<RecordingLogManager> m_pLog;
    Unknown* m_pObject = nullptr;
    ComPtr<IThumbnailDownloadManager> m_pManager;
    RecordingThumbnailListener m_listener;
    std::vector<ComPtr<IShotEntryElement>> m_entries;
};

TEST_F(ThumbnailDownloadManagerTest, SettingsAreCheckedBeforeTheState)
{
    const std::string directory = m_temp.path().toStdString();
    EXPECT_EQ(E_INVALIDARG, m_pManager->SetDownloadSettings({"", directory, 1}));
    EXPECT_EQ(E_INVALIDARG, m_pManager->SetDownloadSettings({m_server.Url(), "", 1}));
    ASSERT_EQ(S_OK, Configure(directory, 1));
    ASSERT_EQ(S_OK, m_pManager->Start());
    // The running manager gets settings that are wrong in themselves and answers E_INVALIDARG, not
    // the state error, so the values are checked first. The next call has good values and is
    // refused for the state alone.
    EXPECT_EQ(E_INVALIDARG, m_pManager->SetDownloadSettings({m_server.Url(), "", 1}));
    EXPECT_EQ(MODEL_E_INVALID_STATE, Configure(directory, 2));
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_pManager->SetDownloadEventListener(nullptr));
    EXPECT_EQ(S_OK, m_pManager->Stop(-1));
}

TEST_F(ThumbnailDownloadManagerTest, FileNameFollowsTheClipAndTheIconType)
{
    // Only the exact types image/jpeg and image/bmp give an extension. PNG, an empty type and the
    // same type in capitals give none, so the comparison minds case.
    const struct
    {
        const char* type;
        const char* extension;
    } cases[] = {{"image/jpeg", ".jpg"}, {"image/bmp", ".bmp"}, {"image/png", ""}, {"", ""}, {"IMAGE/JPEG", ""}};
    size_t index = 0;
    for (const auto& c : cases)
    {
        // Each case changes an entry of its own, so no altered icon carries over into the next
        // case.
        IShotEntryElement* pEntry = m_entries[index++];
        pEntry->GetIcon()->SetType(c.type);
        EXPECT_EQ(GlobalClipId(pEntry) + c.extension, ZephrantUtil::MakeThumbnailFileName(pEntry))
            << c.type;
    }

    IShotEntryElement* pNoIcon = m_entries[index++];
    // Without an icon the name is the bare clip id. Without content, as tested below, there is no
    // clip id either and the name is empty.
    pNoIcon->DeleteIcon();
    EXPECT_EQ(GlobalClipId(pNoIcon), ZephrantUtil::MakeThumbnailFileName(pNoIcon));
    IShotEntryElement* pNoContent = m_entries[index++];
    pNoContent->DeleteContent();
    EXPECT_EQ("", ZephrantUtil::MakeThumbnailFileName(pNoContent));
}

TEST_F(ThumbnailDownloadManagerTest, RequestsAreCheckedAndQueuedOncePerShot)
{
    EXPECT_EQ(E_POINTER, m_pManager->AddDownloadRequest(nullptr));
    EXPECT_EQ(E_POINTER, m_pManager->AddDownloadRequest(1, nullptr, "a.jpg"));
    EXPECT_EQ(E_POINTER, m_pManager->AddDownloadRequest(1, "http://127.0.0.1/a.jpg", nullptr));
    EXPECT_EQ(E_INVALIDARG, m_pManager->AddDownloadRequest(1, "", "a.jpg"));
    EXPECT_EQ(E_INVALIDARG, m_pManager->AddDownloadRequest(1, "http://127.0.0.1/a.jpg", ""));
    // A name that would leave the thumbnail directory or name it is no file name.
    EXPECT_EQ(E_INVALIDARG, m_pManager->AddDownloadRequest(1, "http://127.0.0.1/a.jpg", ".."));
    EXPECT_EQ(E_INVALIDARG, m_pManager->AddDownloadRequest(1, "http://127.0.0.1/a.jpg", " . "));
    // None of the refused requests may have left anything in the queue.
    EXPECT_EQ(0, Manager().GetQueuedRequestCount());

    // Entries that give no shot number, no URL or no file name are refused.
    m_entries[0]->SetTitle("");
    // Each of the five entries is spoiled in one way only, so each reason for a refusal is tested
    // by itself: empty title, title that is no number, no icon, empty URL, no content.
    m_entries[1]->SetTitle("no number");
    m_entries[2]->DeleteIcon();
    m_entries[3]->GetIcon()->SetSrc("");
    m_entries[4]->DeleteContent();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(E_INVALIDARG, m_pManager->AddDownloadRequest(m_entries[i])) << i;
    EXPECT_EQ(0, Manager().GetQueuedRequestCount());

    // The title is read as a decimal number: "0123" is shot 123.
    m_entries[5]->SetTitle("0123");
    EXPECT_EQ(S_OK, m_pManager->AddDownloadRequest(m_entries[5]));
    EXPECT_EQ(S_OK, m_pManager->AddDownloadRequest(m_entries[5]));
    // The same shot with another URL and file name. It too is answered with S_OK, yet the queue
    // stays at one, because a waiting shot is known by its number and not by its file.
    EXPECT_EQ(S_OK, m_pManager->AddDownloadRequest(123, "http://127.0.0.1/b.jpg", "b.jpg"));
    EXPECT_EQ(1, Manager().GetQueuedRequestCount());
    // A negative shot number is taken like any other and waits beside 123.
    EXPECT_EQ(S_OK, m_pManager->AddDownloadRequest(-7, "http://127.0.0.1/c.jpg", "c.jpg"));
    EXPECT_EQ(2, Manager().GetQueuedRequestCount());
}

TEST_F(ThumbnailDownloadManagerTest, DownloadsQueuedThumbnailsWholeIntoADirectoryItCreates)
{
    // None of these three levels exists yet, so the manager has to create the whole path.
    const std::string directory = m_temp.path().toStdString() + "/a/b/thumbnails";
    ASSERT_EQ(S_OK, Configure(directory, 2));
    // Requests wait in the queue until the service runs.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(S_OK, m_pManager->AddDownloadRequest(m_entries[i]));
    ASSERT_EQ(S_OK, m_pManager->Start());
    ASSERT_TRUE(m_listener.WaitForCount(5));

    std::vector<Completion> completions = m_listener.Completions();
    ASSERT_EQ(5u, completions.size());
    for (int i = 0; i < 5; ++i)
    {
        IShotEntryElement* pEntry = m_entries[i];
        // The manager reads the shot number from the title, so the test finds an entry's
        // completion in the same way. Two workers may finish in any order, which is why the list
        // is searched and not read by position.
        const int number = std::stoi(pEntry->GetTitle());
        bool found = false;
        for (const Completion& completion : completions)
        {
            if (completion.shotNumber != number)
                continue;
            found = true;
            EXPECT_EQ(directory + "/" + GlobalClipId(pEntry) + ".jpg", completion.filePath);
            const std::string served = ServedFile(pEntry);
            // ReadFile gives an empty string for a missing file, and without this check a lost
            // data file could match a lost thumbnail.
            EXPECT_FALSE(served.empty());
            EXPECT_EQ(served, ReadFile(completion.filePath)) << completion.filePath;
        }
        EXPECT_TRUE(found) << number;
    }
    // Two parallel downloads mean workers numbered 1 and 2, and no third.
    EXPECT_TRUE(HasLine(LogLevel::INFO, "Start task. : ThumbnailDownloader(2)"));
    EXPECT_FALSE(HasLine(LogLevel::INFO, "ThumbnailDownloader(3)"));
    EXPECT_EQ(S_OK, m_pManager->Stop(-1));
}

TEST_F(ThumbnailDownloadManagerTest, AStoppedDownloadLeavesNoFileAndIsNotReported)
{
    const std::string directory = m_temp.path().toStdString();
    // Zero parallel downloads is accepted and still gives one worker, which the log lines at the
    // end confirm.
    ASSERT_EQ(S_OK, Configure(directory, 0));
    // An id above zero shows that the service took the fault. It has to be in place before Start,
    // or the icon could arrive whole.
    ASSERT_GT(m_server.AdminJson(HttpRequestType::POST, "faults", "GET ftproot/*=stall:100:30000").value("id").toInt(0),
              0);
    ASSERT_EQ(S_OK, m_pManager->AddDownloadRequest(m_entries[0]));
    ASSERT_EQ(S_OK, m_pManager->Start());

    // The answer has begun (the journal holds it once it is ready to be sent)
    // and its body stalls after 100 bytes.
    const std::string path = directory + "/" + GlobalClipId(m_entries[0]) + ".jpg";
    // The service is asked about requests by the path behind its own URL, so that part is cut off
    // here.
    const std::string icon = std::string(m_entries[0]->GetIcon()->GetSrc()).substr(m_server.Url().size());
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    while (m_server.Requests(icon).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(m_server.Requests(icon).empty()) << "the download did not begin";
    // The file takes the thumbnail's name only when it is whole.
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(QString::fromStdString(path + ".part")); }, kGenerous));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));

    const auto stopStart = std::chrono::steady_clock::now();
    EXPECT_EQ(S_OK, m_pManager->Stop(-1));
    // A stalled transfer notices the stop with its next data or at the
    // downloader's 10 s request time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - stopStart, std::chrono::seconds(20));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    // The partial file must go as well, or each stopped download would leave its remains in the
    // directory.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path + ".part")));
    EXPECT_TRUE(m_listener.Completions().empty());
    // A cancelled download is logged as information, apart from the failures, which are logged as
    // errors.
    EXPECT_TRUE(HasLine(LogLevel::INFO, "Cancel to thumbnail download : ShotNumber=" +
                                            std::string(m_entries[0]->GetTitle())));
    // Only one worker was made.
    EXPECT_TRUE(HasLine(LogLevel::INFO, "Start task. : ThumbnailDownloader(1)"));
    EXPECT_FALSE(HasLine(LogLevel::INFO, "ThumbnailDownloader(2)"));
}

TEST_F(ThumbnailDownloadManagerTest, FailuresReportNothingAndRemoveOnlyTheThumbnailFile)
{
    const std::string directory = m_temp.path().toStdString() + "/thumbnails";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(directory)));
    ASSERT_EQ(S_OK, Configure(directory, 1));

    // A name from outside stays one name inside the thumbnail directory.
    const std::string src = m_entries[0]->GetIcon()->GetSrc();
    // This request is accepted, unlike the bare ".." refused in an earlier test, because a usable
    // name remains. Where the file really lands is checked below.
    ASSERT_EQ(S_OK, m_pManager->AddDownloadRequest(1, src.c_str(), "../../escape.jpg"));
    // A directory where the thumbnail should go: the downloaded file cannot
    // take its name, and the directory is left alone.
    const std::string blocked = directory + "/" + GlobalClipId(m_entries[1]) + ".jpg";
    // The folder inside makes the blocking directory non-empty, so that its removal would be
    // noticed.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(blocked + "/keep")));
    ASSERT_EQ(S_OK, m_pManager->AddDownloadRequest(m_entries[1]));
    ASSERT_EQ(S_OK, m_pManager->Start());

    // Only shot 1 can complete. The blocked one shows itself by its log line alone, which the loop
    // below waits for, so the manager is not stopped before both are done.
    ASSERT_TRUE(m_listener.WaitForCount(1));
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    while (!HasLine(LogLevel::ERROR, "Failed to download thumbnail.") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(S_OK, m_pManager->Stop(-1));

    const std::vector<Completion> completions = m_listener.Completions();
    // Exact on purpose, since WaitForCount would also accept two completions.
    ASSERT_EQ(1u, completions.size());
    EXPECT_EQ(1, completions[0].shotNumber);
    // Canonical paths have links and ".." resolved, so this compares the real folder of the file
    // with the thumbnail directory, however the reported path is written.
    EXPECT_EQ(QFileInfo(QString::fromStdString(directory)).canonicalFilePath(),
              QFileInfo(QString::fromStdString(completions[0].filePath)).canonicalPath());
    EXPECT_EQ(ServedFile(m_entries[0]), ReadFile(completions[0].filePath));
    EXPECT_TRUE(QDir(m_temp.path()).entryList({"escape*"}).isEmpty());

    EXPECT_TRUE(HasLine(LogLevel::ERROR, "Failed to name the downloaded thumbnail."));
    // 0x80004005 is E_FAIL, the general COM failure code, here for a file that was fetched but
    // could not be given its name.
    EXPECT_TRUE(HasLine(LogLevel::ERROR, "[0x80004005] Failed to download thumbnail. : ShotNumber=" +
                                             std::string(m_entries[1]->GetTitle())));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(blocked + "/keep")).isDir());
    // The data did arrive, but as it could not take its final name the partial file has to be
    // removed.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(blocked + ".part")));
}

// Shots whose entries show the same clip share one thumbnail file: it is
// fetched and written once, by one download, and every shot hears of it; a
// shot of another clip gets its own. The icons answer slowly, so that all
// requests are taken while the first download still runs.
TEST_F(ThumbnailDownloadManagerTest, AThumbnailThatShotsShareIsFetchedOnce)
{
    const std::string directory = m_temp.path().toStdString();
    // Four workers could fetch the same file at the same time, which is what the manager has to
    // prevent here. With a single worker the test would show much less.
    ASSERT_EQ(S_OK, Configure(directory, 4));
    ASSERT_GT(m_server.AdminJson(HttpRequestType::POST, "faults", "GET ftproot/*=stall:100:1500").value("id").toInt(0),
              0);
    const std::string shared = m_entries[0]->GetIcon()->GetSrc();
    const std::string sharedName = ZephrantUtil::MakeThumbnailFileName(m_entries[0]);
    const std::string other = m_entries[1]->GetIcon()->GetSrc();
    const std::string otherName = ZephrantUtil::MakeThumbnailFileName(m_entries[1]);
    // Six shots with the same URL and file name are six separate requests, since the queue tells
    // them apart by shot number.
    for (int shot = 1; shot <= 6; ++shot)
        ASSERT_EQ(S_OK, m_pManager->AddDownloadRequest(shot, shared.c_str(), sharedName.c_str()));
    // Shot 7 shows another clip. It must be fetched for itself and not be answered with the shared
    // file.
    ASSERT_EQ(S_OK, m_pManager->AddDownloadRequest(7, other.c_str(), otherName.c_str()));
    ASSERT_EQ(S_OK, m_pManager->Start());
    ASSERT_TRUE(m_listener.WaitForCount(7));
    // A later request of the same thumbnail is answered from the file.
    ASSERT_EQ(S_OK, m_pManager->AddDownloadRequest(8, shared.c_str(), sharedName.c_str()));
    // The count goes on from the seven before, so eight means that the late request was answered
    // too.
    ASSERT_TRUE(m_listener.WaitForCount(8));
    EXPECT_EQ(S_OK, m_pManager->Stop(-1));

    std::vector<int> shots;
    for (const Completion& completion : m_listener.Completions())
    {
        shots.push_back(completion.shotNumber);
        EXPECT_EQ(directory + "/" + (completion.shotNumber == 7 ? otherName : sharedName), completion.filePath);
    }
    // The order in which workers report is not fixed, so the numbers are sorted. The comparison
    // then shows each shot reported exactly once.
    std::sort(shots.begin(), shots.end());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}), shots);
    // Shots 1 to 6 and shot 8 are seven requests for one file, and the journal must hold a single
    // fetch of it.
    EXPECT_EQ(1u, m_server.Requests(shared.substr(m_server.Url().size())).size());
    EXPECT_EQ(1u, m_server.Requests(other.substr(m_server.Url().size())).size());
    EXPECT_EQ(ServedFile(m_entries[0]), ReadFile(directory + "/" + sharedName));
    EXPECT_EQ(ServedFile(m_entries[1]), ReadFile(directory + "/" + otherName));
    EXPECT_FALSE(HasLine(LogLevel::ERROR, "Failed"));
}

TEST_F(ThumbnailDownloadManagerTest, ADirectoryThatCannotBeMadeDropsTheRequest)
{
    const std::string file = m_temp.path().toStdString() + "/plain-file";
    // The temporary stream writes the file and closes it at the end of the statement, so the file
    // is there before the manager is configured.
    std::ofstream(file) << "x";
    // The settings are accepted because neither value is empty, and Start succeeds as well. That
    // the directory cannot be made comes out only with the request.
    ASSERT_EQ(S_OK, Configure(file + "/thumbnails", 1));
    ASSERT_EQ(S_OK, m_pManager->AddDownloadRequest(m_entries[0]));
    ASSERT_EQ(S_OK, m_pManager->Start());
    ASSERT_TRUE(WaitForEmptyQueue());
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    // The request leaves the queue before its failure is logged, so the empty queue alone is not
    // enough to wait for.
    while (!HasLine(LogLevel::ERROR, "Failed to start thumbnail download.") &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(S_OK, m_pManager->Stop(-1));

    EXPECT_TRUE(HasLine(LogLevel::ERROR, "Failed to create thumbnail download directory. : Path=" + file));
    EXPECT_TRUE(HasLine(LogLevel::ERROR, "Failed to start thumbnail download. : ShotNumber=" +
                                             std::string(m_entries[0]->GetTitle())));
    EXPECT_TRUE(m_listener.Completions().empty());
    // The failed request was not put back, so it is not tried again and again.
    EXPECT_EQ(0, Manager().GetQueuedRequestCount());
}

// With nothing queued the service thread sleeps (a loop of 100 ms turns
// would wake twenty times in two seconds); a request wakes it.
TEST_F(ThumbnailDownloadManagerTest, AnIdleManagerSleepsUntilARequestComes)
{
    ASSERT_EQ(S_OK, Configure(m_temp.path().toStdString(), 1));
    ASSERT_EQ(S_OK, m_pManager->Start());
    // Linux keeps at most 15 characters of a thread's name, and "ThumbnailDownlo" is exactly 15.
    // The full name would not be found.
    const long long wakeups = ThreadWakeups::Over("ThumbnailDownlo", std::chrono::seconds(2));
    // A negative count means that no such thread was found. Without this check it would pass the
    // upper limit below as if the thread had slept.
    EXPECT_GE(wakeups, 0) << "no service thread of that name";
    EXPECT_LE(wakeups, 6);

    ASSERT_EQ(S_OK, m_pManager->AddDownloadRequest(m_entries[0]));
    // Shows that the long sleep does not cost any requests: one added while the manager is idle is
    // still carried out.
    ASSERT_TRUE(m_listener.WaitForCount(1));
    EXPECT_EQ(S_OK, m_pManager->Stop(-1));
}

} // namespace
