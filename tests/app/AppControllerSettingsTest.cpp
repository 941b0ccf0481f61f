#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "../sdk/RealHttpClient.h"
#include "Controller/AppController.h"
#include "ControllerFixture.h"
#include "TlsTestServer.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "WallClockShift.h"
#include "appfw/net/NetworkErrors.h"

namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Invoke;
using ::testing::Return;
using ::testing::SaveArg;
using Trellick::Model::Service::SaveDirectoryType;
using Trellick::Model::Service::TransType;

// Adds an account with a proxy and a movable clock to the shared fixture. The clock takes effect
// only through UseTestClock, which the tests call before Start so that the loop's first pass
// already reads it.
class AppControllerSettingsTest : public ControllerFixture
{
protected:
    // Hides the function of the same name in ControllerFixture, which stays reachable by its
    // qualified name. The values differ from field to field, so a check notices two that were
    // mixed up. The user id must not be empty, or the loop would not log in.
    static Trellick::NetworkSettings Account()
    {
        Trellick::NetworkSettings network;
        network.URL = "http://127.0.0.1:1/";
        network.UserID = "demo";
        network.Password = "secret";
        network.ProxyUse = true;
        network.ProxyHostName = "proxy";
        network.ProxyPortNumber = 3128;
        network.ProxyUserID = "puser";
        network.ProxyPassword = "ppass";
        network.FtpPassword = "ftp";
        return network;
    }

    // A clock the test moves; every reading is counted, one per pass while a login is due.
    void UseTestClock()
    {
        // The cast to a reference throws std::bad_cast if Controller() returns another type, which
        // fails the test here. The lambda uses two members of the fixture, so the loop has to be
        // stopped before they are destroyed.
        dynamic_cast<AppController&>(Controller()).SetClock([this] {
            ++m_clockReads;
            return m_now.load();
        });
    }
    void WaitForPasses(int passes)
    {
        // Only readings after this call count. A reading is counted when its pass asks for the
        // time, not when the pass ends, so callers wait for several: by the third reading, the
        // passes of the first two are over.
        const int target = m_clockReads + passes;
        // A failed ASSERT leaves only this helper; the calling test records the failure and goes
        // on.
        ASSERT_TRUE(WaitUntil([&] { return m_clockReads >= target; }));
    }

    // Counts microseconds: the five-second pause between logins is 5000000 of these units. Atomic
    // because the test moves it while the loop reads it.
    std::atomic<long long> m_now{1000000000000LL};
    std::atomic<int> m_clockReads{0};
};

TEST_F(AppControllerSettingsTest, NetworkSettingsHandTheDownloadSettingsOver)
{
    Trellick::AppSettings app;
    app.DownloadDirectoryPath = "/media/proxies";
    app.DirectoryNameLevel1 = "date";
    app.DirectoryNameLevel2 = "Device"; // the words are exact
    app.DirectoryNameLevel3 = "device";
    app.MonitoringInterval = 300;
    app.FileNameRule = 3;
    app.SpecifiedName = "Cam";
    app.IsAutoDownload = true;
    app.AutoDownloadStartDate.year = 2024;
    app.ParallelDownloadClips = 2;
    app.MemoryLowerLimit = 256;
    app.QueueUpperLimit = 128;
    // The lower limit lies above the upper one here, and both are expected to arrive unchanged:
    // the handover neither swaps nor adjusts them.
    app.QueueLowerLimit = 512;
    app.AppMemoryUpperLimit = 2048;
    app.AppMemoryLowerLimit = 1024;
    ASSERT_EQ(Controller().SetAppSettings(app), S_OK);
    EXPECT_EQ(m_view.DrivePath(), "/media/proxies");
    // The download manager gets its settings from this call, without the loop running. The count
    // of 1 below shows that SetAppSettings alone handed nothing over, which is why the later
    // changes are also followed by SetNetworkSettings.
    ASSERT_EQ(Controller().SetNetworkSettings(Account()), S_OK);

    ASSERT_EQ(m_downloadManager.m_settings.Count(), 1);
    const auto settings = m_downloadManager.m_settings.Get();
    EXPECT_EQ(settings.url, "http://127.0.0.1:1/");
    EXPECT_EQ(settings.downloadDirectory, "/media/proxies");
    EXPECT_EQ(settings.updateIntervalSec, 300);
    EXPECT_EQ(settings.directoryLevel1, SaveDirectoryType::Date);
    // "Device" with a capital matches no known word and falls back to None, while "device" on the
    // third level is recognised.
    EXPECT_EQ(settings.directoryLevel2, SaveDirectoryType::None);
    EXPECT_EQ(settings.directoryLevel3, SaveDirectoryType::Device);
    EXPECT_EQ(settings.fileNameRule, 3);
    EXPECT_EQ(settings.specifiedName, "Cam");
    EXPECT_TRUE(settings.autoDownload);
    EXPECT_EQ(settings.autoDownloadFrom.year, 2024);
    EXPECT_EQ(settings.parallelDownloads, 2);
    EXPECT_EQ(settings.memoryLowerMB, 256);
    EXPECT_EQ(settings.queueUpperMB, 128);
    EXPECT_EQ(settings.queueLowerMB, 512);
    EXPECT_EQ(settings.appMemoryUpperMB, 2048);
    EXPECT_EQ(settings.appMemoryLowerMB, 1024);

    app.FileNameRule = 2; // the specified name goes with rule 3 only
    ASSERT_EQ(Controller().SetAppSettings(app), S_OK);
    ASSERT_EQ(Controller().SetNetworkSettings(Account()), S_OK);
    EXPECT_EQ(m_downloadManager.m_settings.Get().specifiedName, "");
    app.FileNameRule = 4;
    ASSERT_EQ(Controller().SetAppSettings(app), S_OK);
    ASSERT_EQ(Controller().SetNetworkSettings(Account()), S_OK);
    // Rule 4 is not passed on but replaced by 0, whereas 3 went through as it was.
    EXPECT_EQ(m_downloadManager.m_settings.Get().fileNameRule, 0);
}

// The control loop hands changed application settings to the combine and
// transcode managers and restarts the update monitor.
TEST_F(AppControllerSettingsTest, LoopHandsTheMediaSettingsOver)
{
    Trellick::AppSettings app;
    app.DownloadDirectoryPath = "/media/proxies";
    app.MonitoringInterval = 60;
    app.IsAutoCombine = true;
    app.FileNameRule = 2;
    app.SpecifiedName = "Cam";
    app.ParallelCombineShots = 2;
    app.TranscodeType = Trellick::TranscodeType::MXF;
    ASSERT_EQ(Controller().SetAppSettings(app), S_OK);
    ASSERT_EQ(Controller().Start(m_settings), S_OK);
    // The stop of the update monitor serves as the signal that the handover is done, so the
    // managers must have their settings before the loop stops the monitor. No account is set, so
    // no login is involved.
    ASSERT_TRUE(WaitUntil([&] { return m_updateMonitor.StopCalls() == 1; }));

    const auto combine = m_combineManager.m_settings.Get();
    EXPECT_EQ(combine.dataDirectory, m_dataDirectory);
    EXPECT_EQ(combine.downloadDirectory, "/media/proxies");
    EXPECT_EQ(combine.workDirectory, m_dataDirectory + "/temp/ProxyCombine");
    // Only the file name is compared, as the directory depends on where the program is installed.
    EXPECT_EQ(QFileInfo(QString::fromStdString(combine.ffmpegPath)).fileName(), "ffmpeg");
    EXPECT_FALSE(combine.autoCombine); // downloading is off
    EXPECT_EQ(combine.fileNameRule, 2);
    EXPECT_EQ(combine.specifiedName, "Cam");
    EXPECT_EQ(combine.parallelCombines, 2);

    const auto transcode = m_transcodeManager.m_settings.Get();
    EXPECT_EQ(transcode.workDirectory, m_dataDirectory + "/temp/ProxyTranscode");
    EXPECT_EQ(transcode.transType, TransType::MXF);
    EXPECT_EQ(transcode.parallelTranscodes, 2);
    EXPECT_EQ(transcode.monitoringIntervalSec, 60);
    // Not simply the opposite of combine.autoCombine: both are false here, with IsAutoCombine set
    // and downloading off.
    EXPECT_FALSE(transcode.combineNotAutomatic);
    EXPECT_EQ(transcode.ffmpegPath, combine.ffmpegPath);
    ASSERT_TRUE(StopWithin(100));
}

// Login(true) neither passes the account to the web service nor resets the status monitor, and
// returns the service's result unchanged, whether success or failure.
TEST_F(AppControllerSettingsTest, LoginOnlyLeavesTheViewAlone)
{
    EXPECT_CALL(m_webService, SetNetworkSettings(_)).Times(0);
    // The two results are used up in order; a third login would fail the test.
    EXPECT_CALL(m_webService, Login(_)).WillOnce(Return(S_OK)).WillOnce(Return(0xA0050022));
    EXPECT_EQ(Controller().Login(true), S_OK);
    EXPECT_EQ(Controller().Login(true), static_cast<HRESULT>(0xA0050022));
    EXPECT_EQ(m_view.ResetCalls(), 0);
}

TEST_F(AppControllerSettingsTest, LoginWithSettingsResetsTheStatusMonitorWhateverTheLogin)
{
    ASSERT_EQ(Controller().SetNetworkSettings(Account()), S_OK);
    Trellick::SDK::NetworkSettings handed;
    // SaveArg copies the settings during the call, so they can be examined after Login has
    // returned.
    EXPECT_CALL(m_webService, SetNetworkSettings(_)).WillOnce(DoAll(SaveArg<0>(&handed), Return(S_OK)));
    EXPECT_CALL(m_webService, Login(_)).WillOnce(Return(E_FAIL));
    // Login(false) passes on the account stored by SetNetworkSettings and then logs in. The view
    // is reset even though this login fails.
    EXPECT_EQ(Controller().Login(false), E_FAIL);
    EXPECT_EQ(m_view.m_clearCalls, 1);
    EXPECT_EQ(m_view.m_totalCountCalls, 1);
    EXPECT_EQ(m_view.m_totalCount, 0);
    EXPECT_EQ(m_view.m_resetPageCalls, 1);
    EXPECT_EQ(handed.url, "http://127.0.0.1:1/");
    EXPECT_EQ(handed.userId, "demo");
    EXPECT_EQ(handed.password, "secret");
    EXPECT_TRUE(handed.useProxy);
    EXPECT_EQ(handed.proxyHost, "proxy");
    EXPECT_EQ(handed.proxyPort, 3128);
    EXPECT_EQ(handed.proxyUserId, "puser");
    EXPECT_EQ(handed.proxyPassword, "ppass");
}

TEST_F(AppControllerSettingsTest, RefusedNetworkSettingsEndTheLogin)
{
    EXPECT_CALL(m_webService, SetNetworkSettings(_)).WillOnce(Return(E_INVALIDARG));
    EXPECT_CALL(m_webService, Login(_)).Times(0);
    // The service's refusal becomes the result of Login, and the controller stops there: no login
    // is sent and the view keeps its rows.
    EXPECT_EQ(Controller().Login(false), E_INVALIDARG);
    EXPECT_EQ(m_view.ResetCalls(), 0);
}

// The loop logs in after network settings were handed over, and tries a failed
// login again only once more than five seconds have passed.
TEST_F(AppControllerSettingsTest, LoopRetriesAFailedLoginAfterFiveSeconds)
{
    UseTestClock();
    std::atomic<int> logins{0};
    ON_CALL(m_webService, Login(_)).WillByDefault(Invoke([&](appfw::IErrorInfo**) {
        ++logins;
        return E_FAIL;
    }));
    ASSERT_EQ(Controller().SetNetworkSettings(Account()), S_OK);
    ASSERT_EQ(Controller().Start(m_settings), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return logins == 1; }));
    // Checked without waiting, because the loop stops both services before it calls Login.
    EXPECT_EQ(m_updateMonitor.StopCalls(), 1);
    EXPECT_EQ(m_thumbnailManager.StopCalls(), 1);

    // The counter rises inside the Login call, before the loop has dealt with the result. Letting
    // some passes go by makes sure that the failure is timed by the old clock value before the
    // clock moves.
    WaitForPasses(3);
    m_now += 5000000;
    WaitForPasses(3);
    EXPECT_EQ(logins, 1);
    // Exactly 5000000 after the failure is not yet enough; 5000001 is, so the limit itself still
    // belongs to the pause.
    m_now += 1;
    ASSERT_TRUE(WaitUntil([&] { return logins == 2; }));
    ASSERT_TRUE(StopWithin(100));
}

// A service that refuses the login (here an untrusted certificate) while the
// downloads are off leaves only the log line; downloads started meanwhile would
// run without doing anything: the next pass tries the login at once, and the
// window hears of the failure as of any network failure while downloading.
TEST_F(AppControllerSettingsTest, DownloadsStartedWhileTheLoginFailsAreToldAtOnce)
{
    UseTestClock();
    constexpr HRESULT kUntrusted = static_cast<HRESULT>(0xA0050006);
    std::atomic<int> logins{0};
    ON_CALL(m_webService, Login(_)).WillByDefault(Invoke([&](appfw::IErrorInfo**) {
        ++logins;
        return kUntrusted;
    }));
    ASSERT_EQ(Controller().SetNetworkSettings(Account()), S_OK);
    ASSERT_EQ(Controller().Start(m_settings), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return logins == 1; }));
    WaitForPasses(3);
    // The view records a popup as this word followed by the result code in decimal.
    const std::string popup = "popup " + std::to_string(kUntrusted);
    auto popups = [&] {
        const std::vector<std::string> events = m_view.Events();
        return std::count(events.begin(), events.end(), popup);
    };
    EXPECT_EQ(popups(), 0) << "nothing runs that it stops";

    // Status 2 stands for a running manager.
    m_downloadManager.m_status = 2; // the user holds the start button
    ASSERT_TRUE(WaitUntil([&] { return popups() == 1; }));
    // The test clock has not moved since the first failure, so the second login cannot come from
    // the five-second retry; the started downloads brought it about.
    EXPECT_EQ(logins, 2) << "within the pause between two tries";
    ASSERT_TRUE(StopWithin(100));
}

// The same with a service on https whose certificate nobody trusts, reached
// through the SDK's web service: the window gets the certificate's own code,
// whose box names the host, not that of a failure of the network in general.
TEST_F(AppControllerSettingsTest, UntrustedCertificateReachesTheWindowAsItsOwnCode)
{
    TlsTestServer server;
    ASSERT_TRUE(server.IsReady()) << server.Error();
    ComPtr<Trellick::SDK::IWebService> pService;
    ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(Trellick::SDK::CLSID_WebService, Trellick::SDK::IID_IWebService,
                                               reinterpret_cast<void**>(&pService)));
    ASSERT_EQ(S_OK, pService->SetHttpClient(CreateRealHttpClient()));
    // The controller keeps talking to the mock, which forwards both calls to the real web service,
    // so the TLS handshake really takes place while the logins can still be counted.
    ON_CALL(m_webService, SetNetworkSettings(_))
        .WillByDefault(Invoke([&](const Trellick::SDK::NetworkSettings& settings) {
            return pService->SetNetworkSettings(settings);
        }));
    std::atomic<int> logins{0};
    ON_CALL(m_webService, Login(_)).WillByDefault(Invoke([&](appfw::IErrorInfo** ppError) {
        ++logins;
        return pService->Login(ppError);
    }));
    // The base fixture's account is named explicitly because the one in this class turns on a
    // proxy, which would stand between the client and the local server.
    Trellick::NetworkSettings network = ControllerFixture::Account();
    network.URL = server.Url("/");
    ASSERT_EQ(Controller().SetNetworkSettings(network), S_OK);
    ASSERT_EQ(Controller().Start(m_settings), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return logins == 1; }));

    m_downloadManager.m_status = 2; // the user holds the start button
    std::vector<std::string> popups;
    ASSERT_TRUE(WaitUntil([&] {
        // Each poll reads the whole event list again, so the results of the previous poll must go
        // or popups would be counted twice.
        popups.clear();
        for (const std::string& event : m_view.Events())
        {
            // With start position 0, rfind matches only at the beginning, which makes this a
            // prefix test.
            if (event.rfind("popup ", 0) == 0)
                popups.push_back(event);
        }
        return !popups.empty();
    }));
    const std::string untrusted = "popup " + std::to_string(appfw::net::AFW_NETWORK_E_SSL_HANDSHAKE_FAILED);
    EXPECT_EQ(popups, std::vector<std::string>{untrusted});
    // The handshake fails before any HTTP request is sent, so the account never reaches the
    // server.
    EXPECT_EQ(server.Requests(), 0);
    m_downloadManager.m_status = 1;
    ASSERT_TRUE(StopWithin(100));
}

// The loop's own clock: a wall clock set back two hours after a failed login
// does not put the next try two hours off.
TEST_F(AppControllerSettingsTest, AWallClockSetBackDoesNotDelayTheLoginRetry)
{
    std::atomic<int> logins{0};
    ON_CALL(m_webService, Login(_)).WillByDefault(Invoke([&](appfw::IErrorInfo**) {
        ++logins;
        // Only the first login fails, so a second one can come only from the retry.
        return logins == 1 ? E_FAIL : S_OK;
    }));
    ASSERT_EQ(Controller().SetNetworkSettings(Account()), S_OK);
    ASSERT_EQ(Controller().Start(m_settings), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return logins == 1; }));
    // Shifted only after the first failure, whose time was therefore taken before the change.
    // Measured by the wall clock, the elapsed time would now be about minus two hours, and the
    // five seconds would be over only two hours later.
    const WallClockShift setBack(std::chrono::hours(-2));
    // EXPECT rather than ASSERT lets a failed wait still reach the stop of the loop below.
    EXPECT_TRUE(WaitUntil([&] { return logins == 2; })) << "no second login since the clock was set back";
    ASSERT_TRUE(StopWithin(100));
}

// Once logged in, the loop starts the update monitor and the thumbnail
// download with the settings; new network settings stop them, and they start
// again after the next login.
TEST_F(AppControllerSettingsTest, LoginStartsTheMonitorAndTheThumbnailDownload)
{
    Trellick::AppSettings app;
    app.MonitoringInterval = 45;
    ASSERT_EQ(Controller().SetAppSettings(app), S_OK);
    ASSERT_EQ(Controller().SetNetworkSettings(Account()), S_OK);
    ASSERT_EQ(Controller().Start(m_settings), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return m_updateMonitor.m_status == 2 && m_thumbnailManager.m_status == 2; }));
    EXPECT_EQ(m_updateMonitor.m_settings.Get().url, "http://127.0.0.1:1/");
    EXPECT_EQ(m_updateMonitor.m_settings.Get().interval, 45);
    EXPECT_EQ(m_updateMonitor.m_credential.Get().userId, "demo");
    // The monitor is given the same web service object that the loop logged in with.
    EXPECT_EQ(m_updateMonitor.m_pWebService.load(), &m_webService);
    // The directory comes from the settings passed to Start, not from the application settings.
    EXPECT_EQ(m_thumbnailManager.m_settings.Get().thumbnailDirectory, m_settings.ThumbnailDirectory);
    EXPECT_EQ(m_thumbnailManager.m_settings.Get().parallelDownloads, 2);
    EXPECT_EQ(m_thumbnailManager.m_proxy.Get().proxyHost, "proxy");

    Trellick::NetworkSettings other = Account();
    other.URL = "http://127.0.0.1:2/";
    ASSERT_EQ(Controller().SetNetworkSettings(other), S_OK);
    // The new address shows up in the monitor only after the stop, the new login and the restart,
    // so waiting for it covers the whole sequence.
    ASSERT_TRUE(WaitUntil([&] { return m_updateMonitor.m_settings.Get().url == "http://127.0.0.1:2/"; }));
    EXPECT_EQ(m_updateMonitor.m_startCalls, 2);
    EXPECT_EQ(m_thumbnailManager.m_settings.Get().url, "http://127.0.0.1:2/");
    ASSERT_TRUE(StopWithin(100));
}

// The error object of a failed login is logged, but never the passwords it
// may hold.
TEST_F(AppControllerSettingsTest, LoginErrorsAreLoggedWithoutThePasswords)
{
    ASSERT_EQ(Controller().SetNetworkSettings(Account()), S_OK);
    // The mock creates the error object in the out parameter, as a COM-style service does, with
    // both passwords of the account in its text.
    EXPECT_CALL(m_webService, Login(_)).WillOnce([](appfw::IErrorInfo** ppError) {
        AppFramework_CreateInstance(appfw::CLSID_ErrorInfo, appfw::IID_IErrorInfo, reinterpret_cast<void**>(ppError));
        (*ppError)->SetError("[0x80004005] HTTP Response : 401 Unauthorized (demo:secret, proxy puser:ppass)");
        return E_FAIL;
    });
    EXPECT_EQ(Controller().Login(true), E_FAIL);
    // Without this flag the test would also pass if nothing were logged, since the checks in the
    // loop only look for what must be absent.
    bool loggedError = false;
    for (const std::string& line : m_view.Logs())
    {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("ppass"), std::string::npos) << line;
        // The passwords are replaced by asterisks, while the user names and the rest of the
        // message remain readable.
        loggedError = loggedError || line.find("401 Unauthorized (demo:***, proxy puser:***)") != std::string::npos;
    }
    EXPECT_TRUE(loggedError);
}

// Without an account the loop neither logs in nor starts the services nor
// reads the service list; the downloaded list is still refreshed on request.
TEST_F(AppControllerSettingsTest, LoopDoesNotLogInWithoutAnAccount)
{
    UseTestClock();
    EXPECT_CALL(m_webService, Login(_)).Times(0);
    EXPECT_CALL(m_webService, GetShotList(_, _, _, _, _, _, _, _, _, _, _, _, _)).Times(0);
    Trellick::NetworkSettings network = Account();
    // An empty user id alone counts as having no account; the address and the password are still
    // set.
    network.UserID = "";
    ASSERT_EQ(Controller().SetNetworkSettings(network), S_OK);
    ASSERT_EQ(Controller().Start(m_settings), S_OK);
    WaitForPasses(3);
    Controller().UpdateDownloadShotList(Trellick::ShotFilterSettings());
    // Two lists for a single request: the loop also refreshes the downloaded list once without
    // being asked.
    ASSERT_TRUE(WaitUntil([&] { return m_view.DownloadLists().size() == 2; }));
    EXPECT_EQ(m_updateMonitor.m_startCalls, 0);
    EXPECT_EQ(m_thumbnailManager.m_startCalls, 0);
    EXPECT_EQ(m_view.m_updateStarts, 0);
    ASSERT_TRUE(StopWithin(100));
}

} // namespace
