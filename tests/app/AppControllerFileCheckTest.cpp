#include <gtest/gtest.h>

#include <QFile>

#include <map>
#include <string>

#include "Controller/AppController.h"
#include "ControllerFixture.h"

namespace {

using Trellick::ShotStatus;
using Trellick::Model::Repository::ClipStatus;
using Stored = Trellick::Model::Repository::ShotStatus;
using Trellick::Model::Repository::TranscodeStatus;

// The periodic check of the downloaded files, with the real repository,
// files on disk and a clock the test moves.
class AppControllerFileCheckTest : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        m_downloads = Path("downloads");
        m_app.DownloadDirectoryPath = m_downloads;
        m_app.MonitoringInterval = 60;
        m_app.TranscodeType = Trellick::TranscodeType::HLS;
        dynamic_cast<AppController&>(Controller()).SetClock([this] {
            const long long now = m_now.load();
            ++m_clockReads;
            return now;
        });
    }

    // A downloaded shot; clips whose flag is false have no file on disk.
    long long AddShot(int shotNumber, const std::vector<bool>& clipsOnDisk, DownloadRow row = DownloadRow())
    {
        const long long id = AddShotRow(shotNumber, Stored::Downloaded);
        for (size_t i = 0; i < clipsOnDisk.size(); ++i)
        {
            const std::string assetPath = "A/" + std::to_string(shotNumber) + "/C" + std::to_string(i) + ".MP4";
            AddClipRow(id, static_cast<int>(i), ClipStatus::Downloaded, 1, assetPath);
            if (clipsOnDisk[i])
                Touch(m_downloads + "/" + assetPath);
        }
        if (row.assetPath.empty())
            row.assetPath = "A/" + std::to_string(shotNumber);
        AddDownloadShotRow(id, shotNumber, row);
        return id;
    }

    // Starts without an account: no login, so no check yet.
    void StartLoggedOut()
    {
        ASSERT_EQ(Controller().SetAppSettings(m_app), S_OK);
        ASSERT_EQ(Controller().Start(m_settings), S_OK);
    }

    // The first logged-in pass checks at once; a check ends with the report of
    // the last shot, which has another service's name.
    void FirstCheck()
    {
        ASSERT_EQ(Controller().SetNetworkSettings(Account()), S_OK);
        WaitForSentinel();
    }
    // Later ones when the clock has passed the monitoring interval.
    void NextCheck()
    {
        m_view.ClearRecords();
        m_now += 60001000;
        WaitForSentinel();
    }
    // The check has reported its last shot and stamped its time (the loop's
    // next read of the clock): a move of the clock counts from there.
    void WaitForSentinel()
    {
        ASSERT_TRUE(WaitUntil([&] {
            const auto statuses = m_view.DownloadShotStatuses();
            return !statuses.empty() && statuses.back().shotId == m_sentinel;
        }));
        const int seen = m_clockReads.load();
        ASSERT_TRUE(WaitUntil([&] { return m_clockReads.load() > seen; }));
    }

    void AddSentinel()
    {
        DownloadRow row;
        row.name = "http://other.test/Shots/9999";
        m_sentinel = AddShot(9999, {false}, row);
    }

    std::vector<FakeViewController::DownloadShotStatusCall> ReportsOf(long long id)
    {
        std::vector<FakeViewController::DownloadShotStatusCall> found;
        for (const auto& call : m_view.DownloadShotStatuses())
        {
            if (call.shotId == id)
                found.push_back(call);
        }
        return found;
    }
    int StatusSets(int shotNumber)
    {
        int count = 0;
        for (const auto& call : m_view.ShotStatuses())
        {
            EXPECT_EQ(call.status, ShotStatus::Error);
            count += call.shotNumber == shotNumber ? 1 : 0;
        }
        return count;
    }
    int Queries(int shotNumber)
    {
        const auto queries = m_view.StatusQueries();
        return static_cast<int>(std::count(queries.begin(), queries.end(), shotNumber));
    }

    std::string m_downloads;
    Trellick::AppSettings m_app;
    std::atomic<long long> m_now{1700000000000000LL};
    std::atomic<int> m_clockReads{0};
    long long m_sentinel = 0;
};

TEST_F(AppControllerFileCheckTest, MissingClipFilesMarkTheShotInBothLists)
{
    StartLoggedOut();
    const long long present = AddShot(1001, {true, true});
    const long long notListed = AddShot(1002, {true, false});

    DownloadRow combinedRow;
    combinedRow.combine = Stored::Combined;
    combinedRow.fileName = "shot.MP4";
    const long long combined = AddShot(1003, {false}, combinedRow);
    Touch(m_downloads + "/A/1003/shot.MP4");
    m_view.Show(1003, ShotStatus::Downloaded);
    const long long downloading = AddShot(1004, {false}, combinedRow);
    m_view.Show(1004, ShotStatus::Downloading);

    // HLS outputs: all segments there (with comment lines), or one missing.
    DownloadRow hlsRow;
    hlsRow.transcode = TranscodeStatus::Transcoded;
    hlsRow.transcodeType = 1;
    hlsRow.transcodeFileName = "shot.m3u8";
    const long long hlsComplete = AddShot(1005, {false}, hlsRow);
    const long long hlsBroken = AddShot(1006, {false}, hlsRow);
    for (const int number : {1005, 1006})
    {
        const std::string folder = m_downloads + "/A/" + std::to_string(number) + "/transcode/";
        Touch(folder + "shot.m3u8");
        QFile playlist(QString::fromStdString(folder + "shot.m3u8"));
        ASSERT_TRUE(playlist.open(QIODevice::WriteOnly | QIODevice::Truncate));
        playlist.write("#EXTM3U\n#EXTINF:2.0,\nshot_0000.m2ts\n#EXTINF:2.0,\nshot_0001.m2ts\nshot_0002.m2ts\n");
        playlist.close();
        for (const char* segment : {"shot_0000.m2ts", "shot_0001.m2ts", "shot_0002.m2ts"})
        {
            if (number == 1005 || std::string(segment) != "shot_0001.m2ts")
                Touch(folder + segment);
        }
    }
    // Two missing clips: one report; without a transcoded path, one per missing clip.
    const long long twoMissing = AddShot(1007, {false, false});
    DownloadRow noPath;
    noPath.transcodeFileName = "shot.mxf";
    noPath.transcodeType = 4;
    const long long shortForm = AddShot(1008, {false, true, false}, noPath);
    AddSentinel();
    FirstCheck();

    EXPECT_TRUE(ReportsOf(present).empty());
    EXPECT_EQ(Queries(1001), 0);

    ASSERT_EQ(ReportsOf(notListed).size(), 1u);
    EXPECT_EQ(ReportsOf(notListed)[0].status, ShotStatus::Error);
    EXPECT_FALSE(ReportsOf(notListed)[0].combined);
    EXPECT_EQ(Queries(1002), 1);
    EXPECT_EQ(StatusSets(1002), 1);

    ASSERT_EQ(ReportsOf(combined).size(), 1u);
    EXPECT_TRUE(ReportsOf(combined)[0].combined);
    EXPECT_FALSE(ReportsOf(combined)[0].transcoded);
    EXPECT_EQ(StatusSets(1003), 1);

    EXPECT_TRUE(ReportsOf(downloading).empty()); // downloading again: only the question
    EXPECT_EQ(Queries(1004), 1);
    EXPECT_EQ(StatusSets(1004), 0);

    ASSERT_EQ(ReportsOf(hlsComplete).size(), 1u);
    EXPECT_TRUE(ReportsOf(hlsComplete)[0].transcoded);
    ASSERT_EQ(ReportsOf(hlsBroken).size(), 1u);
    EXPECT_FALSE(ReportsOf(hlsBroken)[0].transcoded);

    EXPECT_EQ(ReportsOf(twoMissing).size(), 1u);
    EXPECT_EQ(Queries(1007), 1);
    EXPECT_EQ(ReportsOf(shortForm).size(), 2u);
    EXPECT_EQ(StatusSets(1008), 2);
    EXPECT_EQ(Queries(1008), 0);

    // Another service's shot is marked in the downloaded list only.
    EXPECT_EQ(Queries(9999), 0);
    EXPECT_EQ(StatusSets(9999), 0);

    // With MXF configured no transcoded output counts.
    m_app.TranscodeType = Trellick::TranscodeType::MXF;
    ASSERT_EQ(Controller().SetAppSettings(m_app), S_OK);
    NextCheck();
    ASSERT_EQ(ReportsOf(hlsComplete).size(), 1u);
    EXPECT_FALSE(ReportsOf(hlsComplete)[0].transcoded);
    ASSERT_TRUE(StopWithin(100));
}

// A clip or metadata row that cannot be read (a status out of range, a scene
// number that is not a number) fails its own shot only: the check passes the
// shot over, the downloaded list shows it as Error, or leaves it out without
// its metadata, and lists and checks the others.
TEST_F(AppControllerFileCheckTest, RowThatCannotBeReadFailsOnlyItsOwnShot)
{
    StartLoggedOut();
    const long long missing = AddShot(1001, {true, false});
    const long long badClip = AddShot(1002, {false});
    const long long badMetadata = AddShot(1003, {true});
    AddSentinel();
    for (const long long id : {missing, badClip, badMetadata, m_sentinel})
        AddMetadataRow(id);
    ComPtr<appfw::db::IDatabase> pDatabase;
    ASSERT_EQ(AppFramework_CreateInstance(appfw::db::CLSID_QtSqliteDatabase, appfw::db::IID_IDatabase,
                                          reinterpret_cast<void**>(&pDatabase)),
              S_OK);
    ASSERT_EQ(pDatabase->Open("", (m_dataDirectory + "/ProxyDB.sqlite").c_str(), "", ""), S_OK);
    for (const std::string& sql :
         {"UPDATE Clip SET Status=3 WHERE ShotID=" + std::to_string(badClip),
          "UPDATE Metadata SET SceneNumber='x' WHERE ShotID=" + std::to_string(badMetadata)})
        ASSERT_EQ(pDatabase->ExecuteNonQuery(sql.c_str(), nullptr), S_OK);
    pDatabase->Close();
    FirstCheck();

    EXPECT_EQ(ReportsOf(missing).size(), 1u);
    EXPECT_TRUE(ReportsOf(badClip).empty());
    const int lists = static_cast<int>(m_view.DownloadLists().size());
    Controller().UpdateDownloadShotList(Trellick::ShotFilterSettings());
    ASSERT_TRUE(WaitUntil([&] { return static_cast<int>(m_view.DownloadLists().size()) == lists + 1; }));
    const std::vector<Trellick::ShotInfo> shots = m_view.DownloadLists().back();
    std::map<long long, ShotStatus> listed;
    for (const Trellick::ShotInfo& shot : shots)
        listed[shot.ShotID] = shot.Status;
    EXPECT_EQ(listed, (std::map<long long, ShotStatus>{
                          {missing, ShotStatus::Error}, {badClip, ShotStatus::Error}, {m_sentinel, ShotStatus::Error}}));
    ASSERT_TRUE(StopWithin(100));
}

// The check runs in the first logged-in pass and then once the monitoring
// interval has passed, not before.
TEST_F(AppControllerFileCheckTest, CheckRunsFirstAndThenEveryMonitoringInterval)
{
    StartLoggedOut();
    AddSentinel();
    FirstCheck();
    ASSERT_EQ(m_view.DownloadShotStatuses().size(), 1u);

    // Not yet: the passes go on while the clock stands just at the interval.
    m_now += 60000000;
    const int updates = static_cast<int>(m_view.DownloadLists().size());
    Controller().UpdateDownloadShotList(Trellick::ShotFilterSettings());
    ASSERT_TRUE(WaitUntil([&] { return static_cast<int>(m_view.DownloadLists().size()) == updates + 1; }));
    Controller().UpdateDownloadShotList(Trellick::ShotFilterSettings());
    ASSERT_TRUE(WaitUntil([&] { return static_cast<int>(m_view.DownloadLists().size()) == updates + 2; }));
    EXPECT_EQ(m_view.DownloadShotStatuses().size(), 1u);

    m_now += 1000;
    ASSERT_TRUE(WaitUntil([&] { return m_view.DownloadShotStatuses().size() == 2; }));
    ASSERT_TRUE(StopWithin(100));
}

} // namespace
