/*
 * Runs the controller from login to the downloaded list against a simulated service and checks
 * what reaches the view, the disk and the service. SetUp registers the factories in a container,
 * makes the controller from it and fills the settings that each test applies before Start. The
 * tests then call the controller and wait for the fake view's records, as results come by
 * callback. The service's journal shows which requests were made. Both the records and the journal
 * accumulate, so a test clears them before it counts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <chrono>
#include <map>

#include "OwnSimulatedService.h"
#include "FakeViewController.h"
#include "ServiceContainer.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "WaitFor.h"
#include "appfw/AppFramework.h"

namespace {

using Trellick::ShotStatus;
using namespace std::chrono_literals;

// Used both as the controller's setting and as the base of the time allowed for noticing a deleted
// file.
constexpr int kMonitoringInterval = 3; // seconds

// The controller with the real framework, cloud client, repository and model
// services, made by the application's own factories, against a simulated
// service of its own (feed pages of two shots) and ffmpeg. Only the view is a
// fake, as the run is headless.
class AppControllerEndToEndTest : public ::testing::Test
{
protected:
    // The registrations must come before CreateAppController, which is given the container. A
    // failed ASSERT ends SetUp early and skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_FALSE(m_server.Url().empty()) << "the simulated service did not start";
        ASSERT_TRUE(m_root.isValid());
        ASSERT_EQ(AppFramework_CreateInstance(appfw::logging::CLSID_LogManager, appfw::logging::IID_ILogManager,
                                              reinterpret_cast<void**>(&m_pLogManager)),
                  S_OK);
        m_objects.RegisterType<appfw::logging::ILogManager>(
            util::LifeTime::Singleton, [this](util::ServiceContainer&) {
                // This reference pairs with the Release in the third argument, so the one held by
                // m_pLogManager stays the fixture's own.
                m_pLogManager->AddRef();
                return m_pLogManager.Get();
            },
            [](appfw::logging::ILogManager* p) { p->Release(); });
        // The view is a member of the fixture, so the release function must do nothing.
        m_objects.RegisterType<Trellick::IViewController>(
            util::LifeTime::Singleton, [this](util::ServiceContainer&) { return &m_view; },
            [](Trellick::IViewController*) {});
        using util::LifeTime;
        using F = Trellick::ServiceContainer;
        Use(LifeTime::Transient, &F::CreateCallbackLogSink);
        Use(LifeTime::Transient, &F::CreateFileOperation);
        Use(LifeTime::Transient, &F::CreateDatabase);
        Use(LifeTime::Transient, &F::CreateHttpClient);
        Use(LifeTime::Transient, &F::CreateZephrantWebService);
        // ShotAndFirstClip asks the container for this repository too, to read the rows that the
        // controller's run has written.
        Use(LifeTime::Singleton, &F::CreateProxyRepository);
        Use(LifeTime::Singleton, &F::CreateProxyDownloadManager);
        Use(LifeTime::Singleton, &F::CreateProxyCombineManager);
        Use(LifeTime::Singleton, &F::CreateProxyTranscodeManager);
        Use(LifeTime::Transient, &F::CreateProxyUpdateMonitor);
        Use(LifeTime::Transient, &F::CreateThumbnailDownloadManager);
        m_pController.reset(m_factories.CreateAppController(m_objects));

        const std::string data = Path("data");
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(data)));
        m_settings.DataDirectory = data;
        m_settings.TempDirectory = data + "/temp/";
        m_settings.ThumbnailDirectory = data + "/thumbnail";
        m_settings.ParallelDownloadThumbnails = 2;

        m_app.DownloadDirectoryPath = Path("downloads");
        m_app.DirectoryNameLevel1 = "date";
        m_app.DirectoryNameLevel2 = "none";
        m_app.DirectoryNameLevel3 = "none";
        m_app.MonitoringInterval = kMonitoringInterval;
        // With both switches on, a requested download goes on to combining and transcoding without
        // another call from the test.
        m_app.IsAutoCombine = true;
        m_app.IsAutoTranscode = true;
        m_app.TranscodeType = Trellick::TranscodeType::HLS;
        m_app.FileNameRule = 1;
        m_app.MemoryLowerLimit = 16;
        m_app.QueueUpperLimit = 256;
        m_app.QueueLowerLimit = 512;
        m_app.AppMemoryUpperLimit = 4096;
        m_app.AppMemoryLowerLimit = 2048;
        m_app.ParallelDownloadClips = 2;
        m_app.ParallelCombineShots = 1;

        // ShotAndFirstClip builds the stored shot name from this URL, so it has to be the one the
        // controller is given.
        m_network.URL = m_server.Url();
        m_network.UserID = SimulatedService::User();
        m_network.Password = SimulatedService::Password();
    }

    // Stop waits for a short time and gives false while the controller is still stopping, so it is
    // repeated for up to 120 seconds. The null check covers a SetUp that failed before the
    // controller was made.
    void TearDown() override
    {
        if (m_pController)
        {
            const auto deadline = std::chrono::steady_clock::now() + 120s;
            while (!m_pController->Stop(100) && std::chrono::steady_clock::now() < deadline)
            {
            }
        }
        m_pController.reset();
    }

    // T is deduced from the factory's return type, so a registration needs just the lifetime and
    // the member function. The object's reference from the factory is given back by Release.
    template <class T>
    void Use(util::LifeTime lifeTime, T* (Trellick::ServiceContainer::*create)(util::ServiceContainer&))
    {
        m_objects.RegisterType<T>(
            lifeTime, [this, create](util::ServiceContainer& container) { return (m_factories.*create)(container); },
            [](T* pObject) { pObject->Release(); });
    }

    std::string Path(const std::string& name) const { return m_root.filePath(QString::fromStdString(name)).toStdString(); }

    // Published shots of the data set with two clips of proxy video.
    std::vector<int> TwoClipShots() const
    {
        QFile file(QString::fromStdString(SimulatedService::DataDir() + "/dataset.json"));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and needs a void
        // function. An unreadable file leaves the list empty, which the caller's size check
        // catches.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        std::vector<int> numbers;
        for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).object().value("shots").toArray())
        {
            const QJsonObject shot = value.toObject();
            const QJsonArray clips = shot.value("clips").toArray();
            // Leaves out unpublished shots, shots without exactly two clips, shots whose first
            // clip has a "VIDEO" file, and shots with ".." in the author.
            if (shot.value("published").isNull() || clips.size() != 2 ||
                clips[0].toObject().value("files").toObject().contains("VIDEO") ||
                shot.value("author").toString().contains(".."))
                continue;
            numbers.push_back(shot.value("number").toInt());
        }
        return numbers;
    }

    // The journal's requests whose path begins with prefix.
    std::vector<QJsonObject> Journal(const std::string& prefix)
    {
        std::vector<QJsonObject> found;
        // The journal holds one JSON object to a line. A blank line parses to an empty object,
        // whose empty path does not match the prefix. Entries answered with 401 are left out, so a
        // request that is refused and sent again with credentials counts once.
        for (const QByteArray& line : m_server.Admin(appfw::net::HttpRequestType::GET, "journal").split('\n'))
        {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value("path").toString().startsWith(QString::fromStdString(prefix)) &&
                entry.value("status").toInt() != 401)
                found.push_back(entry);
        }
        return found;
    }

    // Looks through all recorded calls, not just the latest: once reported, a status is found
    // until the records are cleared, even if another has followed.
    bool HasStatus(int shotNumber, ShotStatus status)
    {
        for (const auto& call : m_view.ShotStatuses())
        {
            if (call.shotNumber == shotNumber && call.status == status)
                return true;
        }
        return false;
    }
    // Unlike HasStatus, this takes the repository's row id instead of the shot number, and both
    // flags must match as well.
    bool HasDownloadStatus(long long shotId, ShotStatus status, bool combined, bool transcoded)
    {
        for (const auto& call : m_view.DownloadShotStatuses())
        {
            if (call.shotId == shotId && call.status == status && call.combined == combined &&
                call.transcoded == transcoded)
                return true;
        }
        return false;
    }

    // The Shot row id and the first clip's file of a shot.
    std::pair<long long, std::string> ShotAndFirstClip(int shotNumber)
    {
        // A shot that is not stored gives the id -1, which the test refuses by asking for an id
        // above 0. The clip's asset path is relative to the download directory.
        auto pRepository = m_objects.GetInstance<Trellick::Model::Repository::IProxyRepository>();
        const std::string name = Trellick::Model::Repository::RepositoryUtil::MakeProxyShotName(
            m_network.URL.c_str(), std::to_string(shotNumber).c_str());
        ComPtr<Trellick::Model::Repository::IProxyShotData> pShot;
        if (pRepository->GetShot(name.c_str(), &pShot) != S_OK)
            return {-1, ""};
        ComPtr<Trellick::Model::Repository::IRepositoryDataList> pClips;
        pRepository->GetClips(pShot->Id(), &pClips);
        ComPtr<Trellick::Model::Repository::IProxyClipData> pClip;
        pClips->GetAt(0)->QueryInterface(Trellick::Model::Repository::IID_IProxyClipData,
                                         reinterpret_cast<void**>(&pClip));
        return {pShot->Id(), m_app.DownloadDirectoryPath + "/" + pClip->AssetPath()};
    }

    // The generous bound matters only when something fails; a met condition ends the wait.
    static bool WaitUntil(const std::function<bool()>& condition) { return WaitFor(condition, 180s); }

    // Members are destroyed in reverse order, so the service, declared first, outlives the
    // container and the view. Two shots to a page make five feed pages fill one panel page of ten.
    OwnSimulatedService m_server{"", {"--page-size", "2"}};
    QTemporaryDir m_root;
    FakeViewController m_view;
    ComPtr<appfw::logging::ILogManager> m_pLogManager;
    Trellick::ServiceContainer m_factories;
    util::ServiceContainer m_objects;
    std::unique_ptr<Trellick::IAppController> m_pController;
    Trellick::AppControllerSettings m_settings;
    Trellick::AppSettings m_app;
    Trellick::NetworkSettings m_network;
};

// The service answers the shot feed late. A close while the status monitor's
// refresh reads its five pages waits for the page under way and begins none
// after it.
TEST_F(AppControllerEndToEndTest, CloseDuringARefreshBeginsNoFurtherPage)
{
    Trellick::IAppController& controller = *m_pController;
    ASSERT_EQ(controller.SetAppSettings(m_app), S_OK);
    ASSERT_EQ(controller.SetNetworkSettings(m_network), S_OK);
    ASSERT_EQ(controller.Start(m_settings), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == 1; })) << "no login or first page";

    // Set only after the first page has arrived, so that the login and the reads at the start are
    // not slowed down.
    m_server.Admin(appfw::net::HttpRequestType::POST, "faults", "GET rest/shots/atom=delay:5000");
    Trellick::ShotFilterSettings filter;
    filter.Page = 1;
    filter.SortItem = Trellick::ShotSortItem::StartTC;
    filter.SortOrder = Trellick::ShotSortOrder::Ascending;
    // Counts the feed requests sorted by start timecode. That sort comes from the filter above and
    // tells the refresh apart from other reads of the same feed.
    const auto refreshPages = [this] {
        int pages = 0;
        for (const QJsonObject& request : Journal("rest/shots/atom"))
        {
            const QJsonObject params = request.value("params").toObject();
            pages += params.value("item").toArray().first().toString() == "starttimecode" ? 1 : 0;
        }
        return pages;
    };
    controller.UpdateShotList(filter);
    // The first page has come: the second is under way.
    ASSERT_TRUE(WaitUntil([&] { return refreshPages() == 1; }));
    // The loop has its own deadline, so a close that hangs fails the test instead of blocking it.
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (!controller.Stop(100))
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the close does not end";

    // Page one had come and page two may have been under way at the close; a third would mean that
    // the refresh went on after it.
    EXPECT_LE(refreshPages(), 2);
}

// The steps build on one another: the deleted clip belongs to a shot downloaded earlier, and the
// metadata requests are counted only after the download manager has stopped.
TEST_F(AppControllerEndToEndTest, HeadlessRunFromTheFeedToTheDownloadedList)
{
    Trellick::IAppController& controller = *m_pController;
    ASSERT_EQ(controller.SetAppSettings(m_app), S_OK);
    ASSERT_EQ(controller.SetNetworkSettings(m_network), S_OK);
    ASSERT_EQ(controller.Start(m_settings), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == 1; })) << "no login or first page";

    // A panel page: five feed pages with the filter's parameters.
    m_server.Admin(appfw::net::HttpRequestType::POST, "journal/reset");
    // Panel page 2 starts at feed page (2 - 1) * 5 + 1 = 6 and ends at 10, which is the list
    // expected below.
    Trellick::ShotFilterSettings filter;
    filter.Page = 2;
    filter.SortItem = Trellick::ShotSortItem::StartTC;
    filter.SortOrder = Trellick::ShotSortOrder::Ascending;
    // The wait below looks for exactly one result, so the result of the first page must be gone
    // before the call.
    m_view.ClearRecords();
    controller.UpdateShotList(filter);
    ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == 1; }));
    EXPECT_EQ(m_view.UpdateResults().front(), S_OK);
    std::vector<int> pages;
    for (const QJsonObject& request : Journal("rest/shots/atom"))
    {
        const QJsonObject params = request.value("params").toObject();
        if (params.value("item").toArray().first().toString() != "starttimecode")
            continue; // the update monitor's and the download manager's own reads
        pages.push_back(params.value("page").toArray().first().toString().toInt());
        EXPECT_EQ(params.value("order").toArray().first().toString(), "asc");
        EXPECT_EQ(params.value("preview").toArray().first().toString(), "true");
        // The filter sets neither a date nor a user, so neither parameter may be sent.
        EXPECT_FALSE(params.contains("fromdate"));
        EXPECT_FALSE(params.contains("user"));
    }
    // Compares the order as well as the numbers: the pages have to be requested in ascending
    // order, each once.
    EXPECT_EQ(pages, (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(m_view.Shots().size(), 10u);
    // The total covers more than the ten shots of this page.
    EXPECT_EQ(m_view.m_totalCount, 24);

    // Two shots requested: downloaded, combined, then transcoded.
    const std::vector<int> candidates = TwoClipShots();
    // Has to stop the test here, since the next lines read the first two elements.
    ASSERT_GE(candidates.size(), 2u);
    const int first = candidates[0];
    const int second = candidates[1];
    ASSERT_EQ(controller.DownloadShot(first, true), S_OK);
    ASSERT_EQ(controller.DownloadShot(second, true), S_OK);
    EXPECT_TRUE(controller.IsDownloadRunning());
    ASSERT_TRUE(WaitUntil([&] { return HasStatus(first, ShotStatus::Downloaded) && HasStatus(second, ShotStatus::Downloaded); }));
    // The row ids are read only after the download, when the shots are stored. The callbacks
    // awaited next carry these ids, not the shot numbers.
    const auto [firstId, firstClip] = ShotAndFirstClip(first);
    const long long secondId = ShotAndFirstClip(second).first;
    ASSERT_GT(firstId, 0);
    ASSERT_TRUE(WaitUntil([&] {
        return HasDownloadStatus(firstId, ShotStatus::Transcoded, true, true) &&
               HasDownloadStatus(secondId, ShotStatus::Transcoded, true, true);
    })) << "no combine and transcode";
    // Combined, with the transcoded flag still off, must have been reported on the way. It can be
    // checked afterwards because the records have not been cleared since.
    for (const long long id : {firstId, secondId})
        EXPECT_TRUE(HasDownloadStatus(id, ShotStatus::Combined, true, false));
    EXPECT_EQ(m_view.AddedDownloadShots().size(), 2u);

    // The downloaded list shows both, combined and transcoded.
    const size_t lists = m_view.DownloadLists().size();
    // The number of lists was taken before this call, so the wait ends on a new list and not on an
    // earlier one.
    controller.UpdateDownloadShotList(Trellick::ShotFilterSettings());
    ASSERT_TRUE(WaitUntil([&] { return m_view.DownloadLists().size() > lists; }));
    std::map<long long, Trellick::ShotInfo> listed;
    const std::vector<Trellick::ShotInfo> list = m_view.DownloadLists().back();
    for (const Trellick::ShotInfo& shot : list)
        listed[shot.ShotID] = shot;
    ASSERT_EQ(listed.size(), 2u);
    for (const long long id : {firstId, secondId})
    {
        // The status stays Combined after transcoding; in this list only IsTranscoded tells that a
        // transcoded version exists.
        EXPECT_EQ(listed[id].Status, ShotStatus::Combined);
        EXPECT_TRUE(listed[id].IsCombined);
        EXPECT_TRUE(listed[id].IsTranscoded);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(listed[id].CombinedFilePath)));
    }
    EXPECT_EQ(listed[firstId].ShotNumber, first);
    std::string playlist;
    // The path is asked for by row id, not by shot number.
    EXPECT_EQ(controller.GetTranscodedShotPath(static_cast<int>(firstId), playlist), S_OK);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(playlist))) << playlist;

    // A clip file deleted on disk: the shot is marked Error in both lists
    // within a monitoring interval (with room for a loaded machine).
    m_view.ClearRecords();
    // The records were cleared just before, so an Error found below comes after that point.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(firstClip)));
    const auto deleted = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] { return HasDownloadStatus(firstId, ShotStatus::Error, true, true); }));
    // Allows 3 + 10 = 13 seconds. The wait above is far longer, so a late report fails here with
    // the measured time.
    EXPECT_LT(std::chrono::steady_clock::now() - deleted, std::chrono::seconds(kMonitoringInterval) + 10s);
    EXPECT_TRUE(HasStatus(first, ShotStatus::Error));
    // The other shot's files are untouched, so the error must not spread to it.
    EXPECT_FALSE(HasDownloadStatus(secondId, ShotStatus::Error, true, true));

    // Downloading off.
    HRESULT hr = S_OK;
    // Each call waits briefly and gives MODEL_E_TIMEOUT while the manager is still stopping. Any
    // other result ends the loop, and only S_OK passes the check after it.
    do
        hr = controller.StopDownloadManager(200);
    while (hr == MODEL_E_TIMEOUT);
    EXPECT_EQ(hr, S_OK);

    // The metadata of a shot of three clips: one read and three writes (the
    // download manager, which reads the location of new shots, is off).
    const QJsonObject added = m_server.AdminJson(appfw::net::HttpRequestType::POST, "shots", "{\"clips\": 3}");
    // A missing number reads as 0, so the next line also catches a shot that could not be added.
    const int threeClips = added.value("number").toInt();
    ASSERT_GT(threeClips, 0);
    // Reset after the shot was added and right before the update, so that the counts below cover
    // the update's requests.
    m_server.Admin(appfw::net::HttpRequestType::POST, "journal/reset");
    Trellick::ShotMetadataUpdateInfo edit;
    edit.UserClipName = "Harbour at dawn";
    edit.Reporter = "Cy";
    edit.SceneNum = 4;
    ASSERT_EQ(controller.UpdateShotMetadata(threeClips, edit), S_OK);
    int reads = 0;
    int writes = 0;
    for (const QJsonObject& request : Journal("rest/clips_metadata/"))
    {
        reads += request.value("method").toString() == "GET" ? 1 : 0;
        writes += request.value("method").toString() == "PUT" ? 1 : 0;
    }
    // One read serves all three clips, while each clip needs a write of its own.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(writes, 3);
    Trellick::ShotMetadata read;
    // Reads the values back through the controller. It comes after the counting, as its own
    // requests would add to the journal.
    ASSERT_EQ(controller.GetShotMetadata(threeClips, read), S_OK);
    EXPECT_EQ(read.UserClipName, "Harbour at dawn");
    EXPECT_EQ(read.SceneNum, 4u);

    // A login with a wrong password fails, and no log line ever held a password.
    Trellick::NetworkSettings wrong = m_network;
    // An unusual text, so that finding it in a log line cannot be chance.
    wrong.Password = "not-the-password-4711";
    ASSERT_EQ(controller.SetNetworkSettings(wrong), S_OK);
    // A failed HRESULT is negative, so any failure code passes.
    EXPECT_LT(controller.Login(false), 0);
    ASSERT_EQ(controller.SetNetworkSettings(m_network), S_OK);
    // Success with the right password shows that the failure before came from the wrong one and
    // that the controller can still log in.
    EXPECT_EQ(controller.Login(false), S_OK);
    const auto logs = m_view.Logs();
    // Guards the loop below, which would pass without checking anything if no lines had been
    // recorded.
    EXPECT_GT(logs.size(), 20u);
    for (const std::string& line : logs)
    {
        EXPECT_EQ(line.find(m_network.Password), std::string::npos) << line;
        EXPECT_EQ(line.find(wrong.Password), std::string::npos) << line;
    }
}

} // namespace
