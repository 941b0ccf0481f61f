#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <thread>

#include <QCoreApplication>
#include <QTranslator>

#include "ControllerFixture.h"

namespace {

using Trellick::ShotStatus;
using Trellick::Model::Service::CombineStatus;
using Trellick::Model::Service::DownloadStatus;
using Trellick::Model::Service::TransType;
using Stored = Trellick::Model::Repository::ShotStatus;
using Trellick::Model::Repository::TranscodeStatus;

// The services' events as the controller relays them to the views, with the
// real repository and fake services.
class AppControllerEventTest : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        m_app.DownloadDirectoryPath = Path("downloads");
        m_app.TranscodeType = Trellick::TranscodeType::HLS;
    }

    // Started without an account: the control loop only refreshes the downloaded list on request.
    void StartWith(const Trellick::AppSettings& app)
    {
        ASSERT_EQ(Controller().SetAppSettings(app), S_OK);
        ASSERT_EQ(Controller().Start(m_settings), S_OK);
        ASSERT_TRUE(WaitUntil([&] { return m_view.DownloadLists().size() == 1; }));
    }

    // A downloaded shot whose combined file is on disk or not.
    long long AddCombinedShot(int shotNumber, bool combinedOnDisk)
    {
        const long long id = AddShotRow(shotNumber, Stored::Downloaded);
        AddMetadataRow(id, "combined");
        DownloadRow row;
        row.combine = Stored::Combined;
        row.assetPath = "A/" + std::to_string(shotNumber);
        row.fileName = "shot.MP4";
        AddDownloadShotRow(id, shotNumber, row);
        if (combinedOnDisk)
            Touch(m_app.DownloadDirectoryPath + "/" + row.assetPath + "/shot.MP4");
        return id;
    }

    Trellick::Model::Service::IProxyDownloadEventListener& Download() { return *m_downloadManager.m_pListener; }
    Trellick::Model::Service::IProxyCombineEventListener& Combine() { return *m_combineManager.m_pListener; }
    Trellick::Model::Service::IProxyTranscodeEventListener& Transcode() { return *m_transcodeManager.m_pListener; }

    Trellick::AppSettings m_app;
};

TEST_F(AppControllerEventTest, DownloadStatusesAreShownAsTheListStatus)
{
    Controller();
    const std::pair<int, ShotStatus> cases[] = {
        {0, ShotStatus::None},       {1, ShotStatus::Requested},  {2, ShotStatus::Requested},
        {3, ShotStatus::Downloading}, {5, ShotStatus::Suspended}, {6, ShotStatus::Error},
        {7, ShotStatus::None}};
    for (const auto& c : cases)
        Download().OnShotDownloadStatusChanged(1, 1001, static_cast<DownloadStatus>(c.first), true);
    const auto statuses = m_view.ShotStatuses();
    ASSERT_EQ(statuses.size(), std::size(cases));
    for (size_t i = 0; i < statuses.size(); ++i)
    {
        EXPECT_EQ(statuses[i].shotNumber, 1001);
        EXPECT_EQ(statuses[i].status, cases[i].second) << cases[i].first;
    }
    EXPECT_TRUE(m_view.AddedDownloadShots().empty());
    EXPECT_TRUE(m_combineManager.m_requests.Get().empty());
}

// A finished download joins the downloaded list and is combined, or
// transcoded, as the settings say; with both on only the combine is asked for.
TEST_F(AppControllerEventTest, FinishedDownloadIsAddedAndFollowedUp)
{
    const struct
    {
        bool autoCombine;
        bool autoTranscode;
        size_t combines;
        size_t transcodes;
    } cases[] = {{true, true, 1, 0}, {false, true, 0, 1}, {false, false, 0, 0}};
    int number = 1100;
    for (const auto& c : cases)
    {
        m_pController.reset();
        m_view.ClearRecords();
        m_app.IsAutoCombine = c.autoCombine;
        m_app.IsAutoTranscode = c.autoTranscode;
        m_app.TranscodeType = Trellick::TranscodeType::MP4;
        StartWith(m_app);
        const long long id = AddCombinedShot(++number, true);
        const size_t combines = m_combineManager.m_requests.Get().size();
        const size_t transcodes = m_transcodeManager.m_requests.Get().size();

        Download().OnShotDownloadStatusChanged(id, number, DownloadStatus::Downloaded, true);
        ASSERT_EQ(m_view.AddedDownloadShots().size(), 1u);
        const Trellick::ShotInfo shot = m_view.AddedDownloadShots().front();
        EXPECT_EQ(shot.ShotID, id);
        EXPECT_EQ(shot.ShotNumber, number);
        EXPECT_EQ(shot.Status, ShotStatus::Combined);
        EXPECT_EQ(shot.CombinedFilePath, m_app.DownloadDirectoryPath + "/A/" + std::to_string(number) + "/shot.MP4");
        EXPECT_EQ(shot.Metadata.UserClipName, "combined");
        EXPECT_EQ(shot.Progress, 1.0f);
        EXPECT_EQ(shot.TotalClips, -1);
        EXPECT_EQ(m_combineManager.m_requests.Get().size() - combines, c.combines);
        EXPECT_EQ(m_transcodeManager.m_requests.Get().size() - transcodes, c.transcodes);
        if (c.combines == 1)
        {
            EXPECT_FALSE(m_combineManager.m_requests.Get().back().skipAutoTranscode);
        }
        if (c.transcodes == 1)
        {
            EXPECT_EQ(m_transcodeManager.m_requests.Get().back().format, TransType::MP4);
        }
        ASSERT_TRUE(StopWithin(100));
    }
}

// A request for a shot that the service does not list is given up by the
// running download manager: no status for the unregistered shot, then
// MODEL_E_NOT_FOUND. The row shows the failure and the log names the shot. The
// same status from the list's reset after the manager stopped is None.
TEST_F(AppControllerEventTest, GivenUpRequestShowsAnError)
{
    StartWith(m_app);
    m_downloadManager.m_status = 2;
    Download().OnShotDownloadStatusChanged(-1, 4711, DownloadStatus::Requesting, true);
    Download().OnShotDownloadStatusChanged(-1, 4711, DownloadStatus::Unknown, true);
    Download().OnDownloadError(MODEL_E_NOT_FOUND);
    auto statuses = m_view.ShotStatuses();
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0].status, ShotStatus::Requested);
    EXPECT_EQ(statuses[1].shotNumber, 4711);
    EXPECT_EQ(statuses[1].status, ShotStatus::Error);
    const auto dropped = [this](int shotNumber) {
        const std::string line = "[0xA1010100] Shot download request dropped: not found shot on Zephrant server. : "
                                 "ShotNumber=" + std::to_string(shotNumber);
        const auto logs = m_view.Logs();
        return std::count_if(logs.begin(), logs.end(),
                             [&line](const std::string& log) { return log.find(line) != std::string::npos; });
    };
    EXPECT_EQ(dropped(4711), 1);
    EXPECT_EQ(m_view.Events(), (std::vector<std::string>{"popup " + std::to_string(MODEL_E_NOT_FOUND)}));

    m_downloadManager.m_status = 1;
    Download().OnShotDownloadStatusChanged(-1, 4712, DownloadStatus::Unknown, true);
    statuses = m_view.ShotStatuses();
    ASSERT_EQ(statuses.size(), 3u);
    EXPECT_EQ(statuses[2].shotNumber, 4712);
    EXPECT_EQ(statuses[2].status, ShotStatus::None);
    EXPECT_EQ(dropped(4712), 0);
    ASSERT_TRUE(StopWithin(100));
}

// Without its downloaded-shot row the shot is still shown as downloaded and
// followed up; a combined file that has gone makes the added row an error; a
// download that did not resume asks for the downloaded list again.
TEST_F(AppControllerEventTest, FinishedDownloadWithoutRowOrCombinedFile)
{
    m_app.IsAutoCombine = true;
    StartWith(m_app);
    Download().OnShotDownloadStatusChanged(77, 1201, DownloadStatus::Downloaded, true);
    EXPECT_EQ(m_view.ShotStatuses().back().status, ShotStatus::Downloaded);
    EXPECT_TRUE(m_view.AddedDownloadShots().empty());
    EXPECT_EQ(m_combineManager.m_requests.Get().back().shotId, 77);

    const long long id = AddCombinedShot(1202, false);
    Download().OnShotDownloadStatusChanged(id, 1202, DownloadStatus::Downloaded, false);
    ASSERT_EQ(m_view.AddedDownloadShots().size(), 1u);
    EXPECT_EQ(m_view.AddedDownloadShots().front().Status, ShotStatus::Error);
    ASSERT_TRUE(WaitUntil([&] { return m_view.DownloadLists().size() == 2; }));
    ASSERT_TRUE(StopWithin(100));
}

// Combine events update the downloaded list; a combine of the shot's download
// is followed by a transcode, one the user asked for is not.
TEST_F(AppControllerEventTest, CombineEventsUpdateTheDownloadedListAndFollowUp)
{
    m_app.IsAutoTranscode = true;
    StartWith(m_app);
    const long long id = AddCombinedShot(1301, true);
    const std::pair<CombineStatus, ShotStatus> cases[] = {
        {CombineStatus::Requesting, ShotStatus::Requested}, {CombineStatus::Requested, ShotStatus::Requested},
        {CombineStatus::Combining, ShotStatus::Combining},  {CombineStatus::Canceled, ShotStatus::Suspended},
        {CombineStatus::Error, ShotStatus::Error},          {CombineStatus::Unknown, ShotStatus::None},
        {CombineStatus::Combined, ShotStatus::Combined}};
    for (const auto& c : cases)
        Combine().OnShotCombineStatusChanged(id, c.first, true);
    const auto statuses = m_view.DownloadShotStatuses();
    ASSERT_EQ(statuses.size(), std::size(cases));
    for (size_t i = 0; i < statuses.size(); ++i)
    {
        EXPECT_EQ(statuses[i].status, cases[i].second) << i;
        EXPECT_EQ(statuses[i].combined, cases[i].first == CombineStatus::Combined) << i;
        EXPECT_FALSE(statuses[i].transcoded);
    }
    EXPECT_TRUE(m_transcodeManager.m_requests.Get().empty()); // the user's combine

    Combine().OnShotCombineStatusChanged(id, CombineStatus::Combined, false);
    ASSERT_EQ(m_transcodeManager.m_requests.Get().size(), 1u);
    EXPECT_EQ(m_transcodeManager.m_requests.Get()[0].shotId, id);

    // No downloaded-shot row: only the storage display follows a combine.
    const int drivePaths = m_view.DrivePathCalls();
    Combine().OnShotCombineStatusChanged(999, CombineStatus::Combined, false);
    EXPECT_EQ(m_view.DrivePathCalls(), drivePaths + 1);
    EXPECT_EQ(m_view.DownloadShotStatuses().size(), std::size(cases) + 1);
    EXPECT_EQ(m_transcodeManager.m_requests.Get().size(), 1u);

    Combine().OnShotCombineStatusError(id);
    EXPECT_EQ(m_view.DownloadShotStatuses().back().status, ShotStatus::Error);
    ASSERT_TRUE(StopWithin(100));
}

// Transcode events, with the combined flag from the combined file on disk and
// the transcoded flag from the event.
TEST_F(AppControllerEventTest, TranscodeEventsUpdateTheDownloadedList)
{
    StartWith(m_app);
    const long long id = AddCombinedShot(1401, true);
    const long long gone = AddCombinedShot(1402, false);
    const std::pair<TranscodeStatus, ShotStatus> cases[] = {{TranscodeStatus::Requested, ShotStatus::TranscodeRequested},
                                                            {TranscodeStatus::Transcoding, ShotStatus::Transcoding},
                                                            {TranscodeStatus::Transcoded, ShotStatus::Transcoded},
                                                            {TranscodeStatus::None, ShotStatus::None}};
    for (const auto& c : cases)
        Transcode().OnTranscodeStateChanged(id, c.first);
    Transcode().OnTranscodeStateChanged(gone, TranscodeStatus::Transcoded);
    Transcode().OnTranscodeStateError(id);
    const auto statuses = m_view.DownloadShotStatuses();
    ASSERT_EQ(statuses.size(), std::size(cases) + 2);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(statuses[i].status, cases[i].second) << i;
        EXPECT_TRUE(statuses[i].combined);
        EXPECT_EQ(statuses[i].transcoded, cases[i].first == TranscodeStatus::Transcoded);
    }
    EXPECT_FALSE(statuses[4].combined);
    EXPECT_TRUE(statuses[4].transcoded);
    EXPECT_EQ(statuses[5].status, ShotStatus::Error);
    ASSERT_TRUE(StopWithin(100));
}

TEST_F(AppControllerEventTest, ProgressErrorsNewShotsAndThumbnailsReachTheViews)
{
    ASSERT_EQ(Controller().SetAppSettings(m_app), S_OK);
    Trellick::Model::Service::ProxyDownloadProgress progress;
    progress.clipCount = 3;
    progress.downloadedClipCount = 1;
    progress.progress = 0.5f;
    progress.bytesPerSecond = 123456;
    progress.remainSeconds = 9;
    const int drivePaths = m_view.DrivePathCalls();
    Download().OnShotDownloadProgressUpdated(5, 1501, progress);
    Download().OnDownloadError(static_cast<int>(MODEL_E_STORAGE_LESS));
    Combine().OnShotCombineError(static_cast<int>(MODEL_E_STORAGE_LESS_COMBINE), "");
    Transcode().OnTranscodeError(static_cast<int>(MODEL_E_FFMPEG_UNEXPECTED));
    m_updateMonitor.m_pListener.load()->OnUpdateShot(1502, true);
    m_thumbnailManager.m_pListener.load()->OnThumbnailDownloadCompleted(1503, "/thumbs/a.jpg");
    EXPECT_EQ(m_view.Events(),
              (std::vector<std::string>{"progress 1501 3 1 123456 9",
                                        "popup " + std::to_string(static_cast<int>(MODEL_E_STORAGE_LESS)),
                                        "popup " + std::to_string(static_cast<int>(MODEL_E_STORAGE_LESS_COMBINE)),
                                        "popup " + std::to_string(static_cast<int>(MODEL_E_FFMPEG_UNEXPECTED)),
                                        "published 1502 true", "refresh true", "thumbnail 1503 /thumbs/a.jpg"}));
    EXPECT_EQ(m_view.DrivePathCalls(), drivePaths + 1);
    EXPECT_EQ(m_view.DrivePath(), m_app.DownloadDirectoryPath);
}

// Why a shot's clips do not come is shown on its row in words, and stays
// until the shot gets further: its progress grows, a clip completes, or the
// shot is downloaded. A code that names no reason shows nothing.
TEST_F(AppControllerEventTest, AShotsReasonIsShownInWordsUntilTheShotGetsFurther)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(":/Resource/String/translation_en.qm"));
    QCoreApplication::installTranslator(&translator);
    ASSERT_EQ(Controller().SetAppSettings(m_app), S_OK);
    const std::string page = "The server sends a web page in place of the video";
    const auto at = [](int downloaded, float part) {
        Trellick::Model::Service::ProxyDownloadProgress progress;
        progress.clipCount = 2;
        progress.downloadedClipCount = downloaded;
        progress.progress = part;
        return progress;
    };
    const int reason = static_cast<int>(MODEL_E_PAGE_IN_PLACE_OF_VIDEO);
    Download().OnShotDownloadProgressUpdated(5, 1501, at(0, 0.0f));
    Download().OnShotDownloadReason(5, 1501, reason);
    Download().OnShotDownloadReason(5, 1501, static_cast<int>(E_FAIL));
    Download().OnShotDownloadProgressUpdated(5, 1501, at(0, 0.0f));
    Download().OnShotDownloadProgressUpdated(5, 1501, at(0, 0.25f));   // the clip gets further
    Download().OnShotDownloadReason(5, 1501, reason);
    Download().OnShotDownloadProgressUpdated(5, 1501, at(1, 0.25f));   // a clip completes
    Download().OnShotDownloadReason(6, 1502, reason);
    Download().OnShotDownloadStatusChanged(6, 1502, DownloadStatus::Downloaded, true);
    QCoreApplication::removeTranslator(&translator);

    std::vector<std::string> reasons;
    for (const std::string& event : m_view.Events())
        if (event.rfind("reason ", 0) == 0)
            reasons.push_back(event);
    EXPECT_EQ(reasons, (std::vector<std::string>{"reason 1501 " + page, "reason 1501 ", "reason 1501 " + page,
                                                 "reason 1501 ", "reason 1502 " + page, "reason 1502 "}));
}

// While a service thread waits inside a view update for the GUI thread, the
// GUI thread's calls of the controller go through: the controller holds no
// lock across the update.
TEST_F(AppControllerEventTest, NoLockIsHeldWhileAnEventWaitsForTheView)
{
    m_app.IsAutoCombine = true;
    StartWith(m_app);
    const long long id = AddCombinedShot(1601, true);
    TestGate entered;
    TestGate release;
    m_view.m_onAddDownloadShot = [&](const Trellick::ShotInfo&) {
        entered.Open();
        release.Wait(); // opened once the GUI thread's calls are through, or have not come through in time
    };
    std::thread service([&] { Download().OnShotDownloadStatusChanged(id, 1601, DownloadStatus::Downloaded, false); });
    ASSERT_TRUE(entered.WaitFor(std::chrono::seconds(60)));

    std::atomic<bool> done{false};
    std::thread gui([&] {
        Controller().SetAppSettings(m_app);
        Controller().SetNetworkSettings(Account());
        Controller().UpdateShotList(Trellick::ShotFilterSettings());
        Controller().UpdateDownloadShotList(Trellick::ShotFilterSettings());
        Controller().IsShotListUpdating();
        Controller().IsDownloadRunning();
        Controller().IsCombineRunning();
        std::string path;
        Controller().GetCombinedDirPath(static_cast<int>(id), path);
        Controller().CombineShot(id, true);
        done = true;
    });
    const bool through = WaitUntil([&] { return done.load(); });
    release.Open();
    service.join();
    gui.join();
    EXPECT_TRUE(through);
    ASSERT_TRUE(StopWithin(100));
}

} // namespace
