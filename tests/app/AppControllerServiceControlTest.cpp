#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>

#include <atomic>
#include <memory>
#include <thread>

#include "ControllerFixture.h"
#include "SimulatedEntries.h"
#include "TestGate.h"

namespace {

using ::testing::_;
using Trellick::Model::Service::TransType;

// Starting and stopping the services, and the shot commands, with fake services.
class AppControllerServiceControlTest : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        m_app.DownloadDirectoryPath = Path("downloads");
        m_app.FileNameRule = 1;
        m_app.IsAutoCombine = true;
    }

    // Settings handed over, controller not started: the commands run on the test's thread.
    void Configure(const Trellick::NetworkSettings& network = Account())
    {
        ASSERT_EQ(Controller().SetAppSettings(m_app), S_OK);
        ASSERT_EQ(Controller().SetNetworkSettings(network), S_OK);
    }

    bool Logged(const std::string& text)
    {
        for (const std::string& line : m_view.Logs())
        {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    QStringList Entries(const std::string& directory)
    {
        return QDir(QString::fromStdString(directory))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The status reset's read of the service's list, held until release opens.
    struct ResetRead
    {
        std::shared_ptr<TestGate> entered = std::make_shared<TestGate>();
        std::shared_ptr<TestGate> release = std::make_shared<TestGate>();
        std::shared_ptr<std::atomic<int>> firstPage = std::make_shared<std::atomic<int>>(0);
        std::shared_ptr<std::atomic<int>> pages = std::make_shared<std::atomic<int>>(0);
        // Made on the test's own thread: the stop read the list itself.
        std::shared_ptr<std::atomic<bool>> onTestThread = std::make_shared<std::atomic<bool>>(false);
    };
    // The next request of the list is the reset's: it answers the entries
    // once released, on the reset's thread (later ones as ServeEntries does);
    // on the test's own thread it fails at once.
    ResetRead HoldResetRead(Trellick::SDK::IDataElementList* pEntries)
    {
        ResetRead read;
        const std::thread::id test = std::this_thread::get_id();
        EXPECT_CALL(m_webService, GetShotList(_, _, _, _, _, _, _, _, _, _, _, _, _))
            .WillOnce([read, test, pEntries](
                          int first, int count, const char*, const Trellick::SDK::DateTimeOffset*,
                          const Trellick::SDK::DateTimeOffset*, const char*, const char*, Trellick::SDK::SortItem,
                          Trellick::SDK::SortOrder, bool*, int* pTotal, Trellick::SDK::IDataElementList** ppList,
                          appfw::IErrorInfo**) {
                if (std::this_thread::get_id() == test)
                {
                    *read.onTestThread = true;
                    return E_FAIL;
                }
                *read.firstPage = first;
                *read.pages = count;
                read.entered->Open();
                read.release->WaitFor(std::chrono::seconds(60));
                pEntries->AddRef();
                *ppList = pEntries;
                *pTotal = 20;
                return S_OK;
            })
            .WillRepeatedly(::testing::DoDefault());
        return read;
    }

    Trellick::AppSettings m_app;
};

TEST_F(AppControllerServiceControlTest, StartWithoutPasswordIsRefusedBeforeTheManagerIsTouched)
{
    Trellick::NetworkSettings network = Account();
    network.Password = "";
    Configure(network);
    EXPECT_EQ(Controller().StartDownloadManager(), MODEL_E_NETWORK_SETTINGS);
    EXPECT_TRUE(Logged("[0xA1010108] Failed to set credential."));
    EXPECT_EQ(m_downloadManager.m_credential.Count(), 0);
    EXPECT_EQ(m_downloadManager.m_startCalls, 0);
}

// The download manager gets the account, the proxy, its settings and the
// application's web service, then the media services start.
TEST_F(AppControllerServiceControlTest, StartConfiguresAndStartsTheThreeManagers)
{
    Configure();
    ASSERT_EQ(Controller().StartDownloadManager(), S_OK);
    EXPECT_EQ(m_downloadManager.m_credential.Get().userId, "demo");
    EXPECT_EQ(m_downloadManager.m_credential.Get().password, "secret");
    EXPECT_EQ(m_downloadManager.m_proxy.Count(), 1);
    EXPECT_EQ(m_downloadManager.m_settings.Get().downloadDirectory, m_app.DownloadDirectoryPath);
    EXPECT_EQ(m_downloadManager.m_pWebService.load(), &m_webService);
    EXPECT_EQ(m_downloadManager.m_status, 2);
    EXPECT_EQ(m_view.m_downloadStateCalls, 1);
    EXPECT_EQ(m_combineManager.m_status, 2);
    EXPECT_TRUE(m_combineManager.m_settings.Get().autoCombine); // downloading runs now
    EXPECT_EQ(m_transcodeManager.m_status, 2);

    // Running: nothing changes, and a download goes straight to the request.
    EXPECT_EQ(Controller().StartDownloadManager(), S_FALSE);
    EXPECT_EQ(Controller().DownloadShot(1005, false), S_OK);
    ASSERT_EQ(m_downloadManager.m_requests.Get().size(), 1u);
    EXPECT_EQ(m_downloadManager.m_requests.Get()[0].shotNumber, 1005);
    EXPECT_FALSE(m_downloadManager.m_requests.Get()[0].resume);
    EXPECT_TRUE(m_downloadManager.m_requests.Get()[0].priority);
    EXPECT_EQ(m_downloadManager.m_startCalls, 1);
    EXPECT_EQ(m_downloadManager.m_settings.Count(), 2); // once with the network settings, once at the start
}

// The writability probe leaves the download directory as it found it: a
// folder of the user's named like the probe of old keeps its content.
TEST_F(AppControllerServiceControlTest, WritabilityProbeRemovesOnlyWhatItMade)
{
    Touch(m_app.DownloadDirectoryPath + "/testMakeDir/keep.txt");
    Configure();
    ASSERT_EQ(Controller().StartDownloadManager(), S_OK);
    EXPECT_EQ(Entries(m_app.DownloadDirectoryPath), QStringList{"testMakeDir"});
    EXPECT_TRUE(Exists(m_app.DownloadDirectoryPath + "/testMakeDir/keep.txt"));

    // A download directory that is missing is made, as the probe makes it.
    m_pController.reset();
    m_downloadManager.m_status = 1;
    m_combineManager.m_status = 1;
    m_transcodeManager.m_status = 1;
    m_app.DownloadDirectoryPath = Path("new/downloads");
    Configure();
    ASSERT_EQ(Controller().StartDownloadManager(), S_OK);
    EXPECT_TRUE(Entries(m_app.DownloadDirectoryPath).isEmpty());
}

TEST_F(AppControllerServiceControlTest, UnwritableDownloadDirectoryIsRefusedWithoutAMessage)
{
    Touch(Path("file"));
    m_app.DownloadDirectoryPath = Path("file/downloads");
    Configure();
    const int logs = m_view.LogCalls();
    EXPECT_EQ(Controller().StartDownloadManager(), MODEL_E_INVALID_DIRECTORY);
    EXPECT_EQ(m_view.LogCalls(), logs);
    EXPECT_EQ(m_downloadManager.m_startCalls, 0);
}

// A media service that does not start is stopped again; downloading goes on.
TEST_F(AppControllerServiceControlTest, CombineManagerThatDoesNotStartLeavesDownloadingOn)
{
    m_combineManager.m_startResult = E_FAIL;
    Configure();
    EXPECT_EQ(Controller().StartDownloadManager(), E_FAIL);
    EXPECT_TRUE(Logged("[0x80004005] Failed to start combine manager."));
    EXPECT_EQ(m_combineManager.StopCalls(), 1);
    EXPECT_EQ(m_downloadManager.m_status, 2);
    EXPECT_TRUE(Controller().IsDownloadRunning());
    EXPECT_EQ(m_transcodeManager.m_startCalls, 0);
}

// The stop loop of the start/stop control ends on any answer but the one that
// says the stop is still in progress; a second queued stop ends at once.
TEST_F(AppControllerServiceControlTest, StopLoopsEndOnEveryAnswerButStillStopping)
{
    Configure();
    ASSERT_EQ(Controller().StartDownloadManager(), S_OK);
    m_downloadManager.ScriptStop({MODEL_E_TIMEOUT, MODEL_E_TIMEOUT, S_OK});
    auto stopLoop = [&] {
        int calls = 0;
        HRESULT hr = S_OK;
        do
        {
            hr = Controller().StopDownloadManager(200);
            ++calls;
        } while (hr == MODEL_E_TIMEOUT && calls < 100);
        return std::make_pair(hr, calls);
    };
    EXPECT_EQ(stopLoop(), std::make_pair(S_OK, 3));
    EXPECT_FALSE(Controller().IsDownloadRunning());
    EXPECT_EQ(m_view.m_downloadStateCalls, 2); // started, stopped
    EXPECT_TRUE(Logged("Stop shot download."));
    EXPECT_EQ(stopLoop(), std::make_pair(S_FALSE, 1));
    m_downloadManager.m_status = 2;
    m_downloadManager.ScriptStop({E_FAIL});
    EXPECT_EQ(stopLoop(), std::make_pair(E_FAIL, 1));

    // The media services answer S_OK when they do not run; a running one
    // answers its stop.
    for (const int status : {1, 3})
    {
        m_combineManager.m_status = status;
        m_transcodeManager.m_status = status;
        EXPECT_EQ(Controller().StopProxyCombineManager(200), S_OK);
        EXPECT_EQ(Controller().StopProxyTranscodeManager(200), S_OK);
    }
    EXPECT_EQ(m_combineManager.StopCalls(), 0);
    m_combineManager.m_status = 2;
    m_combineManager.ScriptStop({MODEL_E_TIMEOUT});
    EXPECT_EQ(Controller().StopProxyCombineManager(200), MODEL_E_TIMEOUT);
}

// A stop returns while the status reset after it waits for the service's list:
// the reset reads the status monitor's page (as its refresh reads it) on the
// refresh worker, and shows None from the top down to the first shot that is
// suspended, downloading or downloaded, from there. The GUI thread that
// stopped the downloads is free meanwhile.
TEST_F(AppControllerServiceControlTest, StopReturnsWhileTheStatusResetReadsTheList)
{
    ComPtr<Trellick::SDK::IDataElementList> pEntries = ReadSimulatedEntries();
    ASSERT_TRUE(pEntries);
    ASSERT_GE(pEntries->GetElementCount(), 4);
    std::vector<int> numbers;
    for (int i = 0; i < 4; ++i)
        numbers.push_back(std::stoi(EntryAt(pEntries, i)->GetTitle()));
    ServeEntries(pEntries, 20);
    const std::thread::id stopper = std::this_thread::get_id();
    std::atomic<bool> shownOnStopper{false};
    m_view.m_onSetShotStatus = [&](int, Trellick::ShotStatus) {
        if (std::this_thread::get_id() == stopper)
            shownOnStopper = true;
    };
    StartLoggedIn(m_app);
    ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == 1; }));
    Trellick::ShotFilterSettings filter;
    filter.Page = 3;
    Controller().UpdateShotList(filter);
    ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == 2; }));
    AddShotRow(numbers[1], Trellick::Model::Repository::ShotStatus::Requested);
    AddShotRow(numbers[2], Trellick::Model::Repository::ShotStatus::Downloaded);

    ResetRead read = HoldResetRead(pEntries);
    ASSERT_EQ(Controller().StartDownloadManager(), S_OK);
    ASSERT_EQ(Controller().StopDownloadManager(200), S_OK);
    ASSERT_FALSE(*read.onTestThread) << "the stop read the service's list itself";
    ASSERT_TRUE(read.entered->WaitFor(std::chrono::seconds(60)));
    EXPECT_TRUE(m_view.ShotStatuses().empty());
    read.release->Open();

    ASSERT_TRUE(WaitUntil([&] { return m_view.ShotStatuses().size() == 2; }));
    EXPECT_EQ(read.firstPage->load(), 11);
    EXPECT_EQ(read.pages->load(), 5);
    const auto statuses = m_view.ShotStatuses();
    EXPECT_EQ(statuses[0].shotNumber, numbers[0]);
    EXPECT_EQ(statuses[1].shotNumber, numbers[1]);
    EXPECT_EQ(statuses[0].status, Trellick::ShotStatus::None);
    EXPECT_EQ(statuses[1].status, Trellick::ShotStatus::None);
    EXPECT_FALSE(shownOnStopper);
    ASSERT_TRUE(StopWithin(100));
    EXPECT_EQ(m_view.ShotStatuses().size(), 2u);
}

// Downloading started again while the reset still reads the list: the reset
// shows nothing, and a refresh asked for meanwhile runs once it has ended.
TEST_F(AppControllerServiceControlTest, StatusResetShowsNothingOnceDownloadingStartsAgain)
{
    ComPtr<Trellick::SDK::IDataElementList> pEntries = ReadSimulatedEntries();
    ASSERT_TRUE(pEntries);
    ServeEntries(pEntries, 20);
    StartLoggedIn(m_app);
    ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == 1; }));

    ResetRead read = HoldResetRead(pEntries);
    ASSERT_EQ(Controller().StartDownloadManager(), S_OK);
    ASSERT_EQ(Controller().StopDownloadManager(200), S_OK);
    ASSERT_FALSE(*read.onTestThread) << "the stop read the service's list itself";
    ASSERT_TRUE(read.entered->WaitFor(std::chrono::seconds(60)));
    ASSERT_EQ(Controller().StartDownloadManager(), S_OK);
    Controller().UpdateShotList(Trellick::ShotFilterSettings{});
    read.release->Open();

    ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == 2; }));
    EXPECT_TRUE(m_view.ShotStatuses().empty());
    m_downloadManager.m_status = 1;
    ASSERT_TRUE(StopWithin(100));
}

TEST_F(AppControllerServiceControlTest, CombineAndTranscodeRequests)
{
    Configure();
    EXPECT_EQ(Controller().TranscodeShot(7, static_cast<Trellick::TranscodeType>(0)), S_FALSE);
    EXPECT_EQ(Controller().TranscodeShot(7, static_cast<Trellick::TranscodeType>(4)), S_FALSE);
    EXPECT_EQ(m_transcodeManager.m_startCalls, 0);
    EXPECT_TRUE(m_transcodeManager.m_requests.Get().empty());

    const struct
    {
        Trellick::TranscodeType type;
        TransType format;
    } formats[] = {{Trellick::TranscodeType::HLS, TransType::HLS},
                   {Trellick::TranscodeType::MP4, TransType::MP4},
                   {Trellick::TranscodeType::MXF, TransType::MXF}};
    for (const auto& f : formats)
    {
        EXPECT_EQ(Controller().TranscodeShot(7, f.type), S_OK);
        EXPECT_EQ(m_transcodeManager.m_requests.Get().back().format, f.format);
    }
    EXPECT_THAT(m_view.Logs(), ::testing::Contains(::testing::EndsWith("): Start shot transcode. : ShotID=7")));
    EXPECT_EQ(m_transcodeManager.m_startCalls, 1); // started by the first request

    EXPECT_EQ(Controller().CombineShot(8, true), S_OK);
    ASSERT_EQ(m_combineManager.m_requests.Get().size(), 1u);
    EXPECT_TRUE(m_combineManager.m_requests.Get()[0].force);
    EXPECT_TRUE(m_combineManager.m_requests.Get()[0].skipAutoTranscode);
    EXPECT_TRUE(Logged("Start shot combine. : ShotID=8"));
}

// The work directory: missing is S_FALSE, a failed removal is reported, and
// nothing is deleted while downloading.
TEST_F(AppControllerServiceControlTest, DeleteWorkDirectoryReportsItsFailure)
{
    Configure();
    ASSERT_EQ(Controller().Start(m_settings), S_OK);
    QDir(QString::fromStdString(m_settings.TempDirectory)).removeRecursively();
    EXPECT_EQ(Controller().DeleteWorkDirectory(), S_FALSE);

    Touch(m_settings.TempDirectory + "ProxyCombine/list.txt");
    m_pScriptedFileOperation->m_failRemoval = true;
    EXPECT_EQ(Controller().DeleteWorkDirectory(), E_FAIL);
    EXPECT_TRUE(Logged("Failed to delete work directory.(0x80004005)"));
    m_pScriptedFileOperation->m_failRemoval = false;

    m_downloadManager.m_status = 2;
    EXPECT_EQ(Controller().DeleteWorkDirectory(), MODEL_E_INVALID_STATE);
    EXPECT_EQ(Controller().DeleteShotData(nullptr, nullptr), MODEL_E_INVALID_STATE);
    EXPECT_EQ(Controller().DeleteDownloadedShotData({}), MODEL_E_INVALID_STATE);
    m_downloadManager.m_status = 1;
    EXPECT_EQ(Controller().DeleteWorkDirectory(), S_OK);
    EXPECT_FALSE(Exists(m_settings.TempDirectory));
    ASSERT_TRUE(StopWithin(100));
}

// Deleting downloaded shots removes only their downloaded-shot rows and asks
// for the downloaded list again.
TEST_F(AppControllerServiceControlTest, DeleteDownloadedShotsKeepsTheirShotRows)
{
    Configure();
    ASSERT_EQ(Controller().Start(m_settings), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return m_view.DownloadLists().size() == 1; }));
    const long long kept = AddShotRow(1001, Trellick::Model::Repository::ShotStatus::Downloaded);
    const long long gone = AddShotRow(1002, Trellick::Model::Repository::ShotStatus::Downloaded);
    for (const long long id : {kept, gone})
    {
        AddMetadataRow(id);
        AddClipRow(id, 0, Trellick::Model::Repository::ClipStatus::Downloaded, 1, "x.MP4");
        AddDownloadShotRow(id, static_cast<int>(id == kept ? 1001 : 1002), DownloadRow());
    }
    Trellick::ShotInfo shot;
    shot.ShotID = gone;
    Trellick::ShotInfo unknown;
    unknown.ShotID = 999;
    EXPECT_EQ(Controller().DeleteDownloadedShotData({shot, unknown}), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return m_view.DownloadLists().size() == 2; }));
    const auto list = m_view.DownloadLists().back();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ShotID, kept);
    ComPtr<Trellick::Model::Repository::IProxyShotData> pShot;
    EXPECT_EQ(m_pRepository->GetShot(ShotName(1002).c_str(), &pShot), S_OK);
    ASSERT_TRUE(StopWithin(100));
}

} // namespace
