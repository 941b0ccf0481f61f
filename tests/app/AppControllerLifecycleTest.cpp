#include <gtest/gtest.h>

#include "ControllerFixture.h"

namespace {

using ::testing::_;
using ::testing::Return;

class AppControllerLifecycleTest : public ControllerFixture
{
};

TEST_F(AppControllerLifecycleTest, StartRefusesAnEmptyDirectoryAndTouchesNothing)
{
    for (auto empty : {&Trellick::AppControllerSettings::DataDirectory,
                       &Trellick::AppControllerSettings::ThumbnailDirectory,
                       &Trellick::AppControllerSettings::TempDirectory})
    {
        Trellick::AppControllerSettings settings = m_settings;
        settings.*empty = "";
        EXPECT_EQ(Controller().Start(settings), E_INVALIDARG);
    }
    EXPECT_FALSE(Exists(DatabasePath()));
    EXPECT_EQ(m_view.m_initializeCalls, 0);
    EXPECT_TRUE(Controller().Stop(0)); // no control loop runs
}

// The database opens, the view comes up and the loop runs although the
// download directory cannot be made.
TEST_F(AppControllerLifecycleTest, StartGoesOnWithoutTheDownloadDirectory)
{
    Touch(Path("file"));
    Trellick::AppSettings app;
    app.DownloadDirectoryPath = Path("file/downloads");
    ASSERT_EQ(Controller().SetAppSettings(app), S_OK);

    ASSERT_EQ(Controller().Start(m_settings), S_OK);
    EXPECT_TRUE(Exists(DatabasePath()));
    EXPECT_EQ(m_view.m_initializeCalls, 1);
    EXPECT_EQ(m_view.DrivePath(), app.DownloadDirectoryPath);
    EXPECT_TRUE(StopWithin(100));
}

TEST_F(AppControllerLifecycleTest, StartFailsWhenTheViewCannotBeInitialized)
{
    m_view.m_initializeResult = false;
    EXPECT_EQ(Controller().Start(m_settings), E_FAIL);
    EXPECT_TRUE(Controller().Stop(0)); // the loop was not started
}

// The control loop is held inside a service call: a stop with no budget
// reports that it is still stopping and asks no service; once the loop is free
// the stop completes.
TEST_F(AppControllerLifecycleTest, StopWithoutBudgetOnABusyLoopAnswersFalse)
{
    TestGate release;
    m_updateMonitor.HoldFirstStop(release);
    ASSERT_EQ(Controller().SetAppSettings(Trellick::AppSettings()), S_OK); // the loop's first pass hands them over
    ASSERT_EQ(Controller().Start(m_settings), S_OK);
    ASSERT_TRUE(m_updateMonitor.m_stopEntered.WaitFor(std::chrono::seconds(30)));

    EXPECT_FALSE(Controller().Stop(0));
    EXPECT_EQ(m_downloadManager.StopCalls(), 0);
    release.Open();
    EXPECT_TRUE(StopWithin(100));
    EXPECT_EQ(m_downloadManager.StopCalls(), 1);
}

// The status monitor's refresh waits for its page: the stop tells every
// running service to stop before it waits for the control loop, so that their
// own requests are waited for at the same time, not one after another.
TEST_F(AppControllerLifecycleTest, StopTellsEveryRunningServiceBeforeWaitingForTheLoop)
{
    TestGate pageEntered;
    TestGate pageAnswered;
    ON_CALL(m_webService, GetShotList(_, _, _, _, _, _, _, _, _, _, _, _, _))
        .WillByDefault([&](int, int, const char*, const Trellick::SDK::DateTimeOffset*,
                           const Trellick::SDK::DateTimeOffset*, const char*, const char*, Trellick::SDK::SortItem,
                           Trellick::SDK::SortOrder, bool*, int*, Trellick::SDK::IDataElementList**,
                           appfw::IErrorInfo**) {
            pageEntered.Open();
            pageAnswered.Wait();
            return E_FAIL;
        });
    StartLoggedIn();
    ASSERT_TRUE(pageEntered.WaitFor(std::chrono::seconds(60)));
    ASSERT_TRUE(WaitUntil([&] { return m_updateMonitor.m_status == 2 && m_thumbnailManager.m_status == 2; }));
    m_downloadManager.m_status = 2;

    EXPECT_FALSE(Controller().Stop(100));
    // The fakes stop at once when told to.
    EXPECT_EQ(m_downloadManager.m_status, 1);
    EXPECT_EQ(m_updateMonitor.m_status, 1);
    EXPECT_EQ(m_thumbnailManager.m_status, 1);
    EXPECT_EQ(m_combineManager.StopCalls(), 0); // not running
    pageAnswered.Open();
    EXPECT_TRUE(StopWithin(100));
}

// A service whose stop is still in progress ends the walk; the next call asks
// from the top again.
TEST_F(AppControllerLifecycleTest, ServiceStillStoppingEndsTheWalk)
{
    ASSERT_EQ(Controller().Start(m_settings), S_OK);
    m_combineManager.ScriptStop({MODEL_E_TIMEOUT});
    // A budget that the control loop's pass of 100 ms always fits in.
    EXPECT_FALSE(Controller().Stop(30000));
    EXPECT_EQ(m_downloadManager.StopCalls(), 1);
    EXPECT_EQ(m_combineManager.StopCalls(), 1);
    EXPECT_EQ(m_transcodeManager.StopCalls(), 0);
    EXPECT_EQ(m_updateMonitor.StopCalls(), 0);
    EXPECT_EQ(m_thumbnailManager.StopCalls(), 0);

    EXPECT_TRUE(Controller().Stop(100));
    EXPECT_EQ(m_downloadManager.StopCalls(), 2);
    EXPECT_EQ(m_combineManager.StopCalls(), 2);
    EXPECT_EQ(m_thumbnailManager.StopCalls(), 1);
}

TEST_F(AppControllerLifecycleTest, ListenersAreSetAndRemoved)
{
    Controller();
    EXPECT_NE(m_downloadManager.m_pListener.load(), nullptr);
    EXPECT_NE(m_combineManager.m_pListener.load(), nullptr);
    EXPECT_NE(m_transcodeManager.m_pListener.load(), nullptr);
    EXPECT_NE(m_updateMonitor.m_pListener.load(), nullptr);
    EXPECT_NE(m_thumbnailManager.m_pListener.load(), nullptr);
    // The services use the controller's web service.
    EXPECT_EQ(m_downloadManager.m_pWebService.load(), &m_webService);
    EXPECT_EQ(m_updateMonitor.m_pWebService.load(), &m_webService);
    EXPECT_EQ(m_thumbnailManager.m_pWebService.load(), &m_webService);

    m_pController.reset();
    EXPECT_EQ(m_downloadManager.m_pListener.load(), nullptr);
    EXPECT_EQ(m_combineManager.m_pListener.load(), nullptr);
    EXPECT_EQ(m_transcodeManager.m_pListener.load(), nullptr);
    EXPECT_EQ(m_updateMonitor.m_pListener.load(), nullptr);
    EXPECT_EQ(m_thumbnailManager.m_pListener.load(), nullptr);
}

// Records logged anywhere reach the view while the controller lives, and none
// reaches it once it is gone (the log manager lives on).
TEST_F(AppControllerLifecycleTest, LogRecordsReachTheViewUntilTheControllerGoes)
{
    Controller();
    ComPtr<appfw::logging::ILogger> pLogger;
    ASSERT_EQ(m_pLogManager->GetLogger("Somewhere", &pLogger, 0), S_OK);
    pLogger->Warning("first", nullptr, nullptr);
    EXPECT_EQ(m_view.LogCalls(), 1);
    EXPECT_EQ(m_view.LastLog(), "Somewhere: first");

    m_pController.reset();
    pLogger->Warning("second", nullptr, nullptr);
    EXPECT_EQ(m_view.LogCalls(), 1);
}

TEST_F(AppControllerLifecycleTest, SettingsAndDeletionAreRefusedWhileDownloading)
{
    Controller();
    m_downloadManager.m_status = 2;
    EXPECT_EQ(Controller().SetAppSettings(Trellick::AppSettings()), MODEL_E_INVALID_STATE);
    EXPECT_EQ(Controller().SetNetworkSettings(Trellick::NetworkSettings()), MODEL_E_INVALID_STATE);
    EXPECT_EQ(Controller().RequestDeleteDataFilesWhenStop(), MODEL_E_INVALID_STATE);
    EXPECT_EQ(m_view.DrivePathCalls(), 0);
    EXPECT_EQ(m_downloadManager.m_settings.Count(), 0);
}

} // namespace
