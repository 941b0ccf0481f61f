#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Controller/AppController.h"
#include "ControllerFixture.h"

namespace {

using Trellick::Model::Repository::ClipStatus;
using Stored = Trellick::Model::Repository::ShotStatus;
using Trellick::Model::Repository::TranscodeStatus;
using Counts = std::map<std::string, int>;

// The real database behind a counter of the statements that reach it, by
// text. Reference counting does nothing: the test owns the object.
class CountingDatabase : public appfw::db::IDatabase
{
public:
    explicit CountingDatabase(appfw::db::IDatabase* pInner) : m_inner(pInner) {}

    HRESULT QueryInterface(const GUID& iid, void** ppOut) override
    {
        if (iid != IID_IUnknown && iid != appfw::db::IID_IDatabase)
            return E_NOINTERFACE;
        *ppOut = static_cast<appfw::db::IDatabase*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }

    HRESULT GetDatabaseType(appfw::db::DatabaseType* pType) override { return m_inner->GetDatabaseType(pType); }
    HRESULT Open(const char* host, const char* name, const char* user, const char* password) override
    {
        return m_inner->Open(host, name, user, password);
    }
    HRESULT Close() override { return m_inner->Close(); }
    HRESULT ExecuteNonQuery(const char* sql, int* pAffected) override
    {
        Count(sql);
        return m_inner->ExecuteNonQuery(sql, pAffected);
    }
    HRESULT ExecuteQuery(const char* sql, appfw::db::IQueryResult** ppResult) override
    {
        Count(sql);
        return m_inner->ExecuteQuery(sql, ppResult);
    }
    HRESULT BeginTransaction() override { return m_inner->BeginTransaction(); }
    HRESULT CommitTransaction() override { return m_inner->CommitTransaction(); }
    HRESULT RollbackTransaction() override { return m_inner->RollbackTransaction(); }
    HRESULT ExecuteNonQueryWithValues(const char* sql, const appfw::db::BoundValue* values, int count,
                                      int* pAffected) override
    {
        Count(sql);
        return m_inner->ExecuteNonQueryWithValues(sql, values, count, pAffected);
    }
    HRESULT ExecuteQueryWithValues(const char* sql, const appfw::db::BoundValue* values, int count,
                                   appfw::db::IQueryResult** ppResult) override
    {
        Count(sql);
        return m_inner->ExecuteQueryWithValues(sql, values, count, ppResult);
    }

    // The statements counted since the last call.
    Counts Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Counts counts;
        counts.swap(m_counts);
        return counts;
    }

private:
    void Count(const char* sql)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_counts[sql];
    }

    ComPtr<appfw::db::IDatabase> m_inner;
    std::mutex m_mutex;
    Counts m_counts;
};

constexpr const char* kRows = "SELECT * FROM DownloadShot";
constexpr const char* kRowCount = "SELECT COUNT(*) FROM DownloadShot";
constexpr const char* kRowOfShot = "SELECT * FROM DownloadShot WHERE ShotID=? LIMIT 1";
constexpr const char* kClipPaths = "SELECT Clip.ShotID, Clip.AssetPath FROM DownloadShot INNER JOIN Clip ON "
                                   "Clip.ShotID = DownloadShot.ShotID "
                                   "ORDER BY DownloadShot.Id ASC, Clip.cIndex ASC, Clip.Id ASC";
constexpr const char* kClipsOfShot = "SELECT * FROM Clip WHERE ShotID = ? ORDER BY cIndex ASC";
constexpr const char* kMetadata = "SELECT Metadata.* FROM DownloadShot INNER JOIN Metadata ON "
                                  "Metadata.ShotID = DownloadShot.ShotID ORDER BY DownloadShot.Id ASC, Metadata.Id ASC";

// How many statements the downloaded-file check and the downloaded-list
// refresh run: as many with ten thousand downloaded shots as with a few (a
// statement per shot cost a second of CPU a minute), but the look-ups of the
// shots whose files are missing or transcoded.
class AppControllerStatementCountTest : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        ComPtr<appfw::db::IDatabase> pSqlite;
        ASSERT_EQ(AppFramework_CreateInstance(appfw::db::CLSID_QtSqliteDatabase, appfw::db::IID_IDatabase,
                                              reinterpret_cast<void**>(&pSqlite)),
                  S_OK);
        m_pCounting = std::make_unique<CountingDatabase>(pSqlite);
        m_pRepository->SetDatabase(m_pCounting.get());
        m_downloads = Path("downloads");
        m_app.DownloadDirectoryPath = m_downloads;
        m_app.MonitoringInterval = 60;
        m_app.TranscodeType = Trellick::TranscodeType::HLS;
        dynamic_cast<AppController&>(Controller()).SetClock([this] {
            const long long now = m_now.load();
            ++m_clockReads;
            return now;
        });
        // Without an account there is no login: after the start's reading of
        // the downloaded list the update loop touches the database only for
        // what a test asks.
        ASSERT_EQ(Controller().SetAppSettings(m_app), S_OK);
        ASSERT_EQ(Controller().Start(m_settings), S_OK);
        ASSERT_TRUE(WaitUntil([&] { return m_view.DownloadLists().size() == 1; }));
    }

    // The counter goes before the repository, which must not close it then.
    void TearDown() override
    {
        ControllerFixture::TearDown();
        m_pRepository->SetDatabase(nullptr);
    }

    // A downloaded shot with its metadata and two clips, both on disk unless
    // missing is set.
    long long AddShot(int shotNumber, DownloadRow row = DownloadRow(), bool missing = false)
    {
        const long long id = AddShotRow(shotNumber, Stored::Downloaded);
        AddMetadataRow(id);
        for (int index = 0; index < 2; ++index)
        {
            const std::string assetPath = "A/" + std::to_string(shotNumber) + "/C" + std::to_string(index) + ".MP4";
            AddClipRow(id, index, ClipStatus::Downloaded, 1, assetPath);
            if (!missing)
                Touch(m_downloads + "/" + assetPath);
        }
        row.assetPath = "A/" + std::to_string(shotNumber);
        AddDownloadShotRow(id, shotNumber, row);
        return id;
    }

    // The last row of the check, reported whatever the rows before it: a shot
    // of another service with a missing clip file.
    long long AddSentinel()
    {
        DownloadRow row;
        row.name = "http://other.test/Shots/9999";
        return AddShot(9999, row, true);
    }
    bool WaitForReport(long long shotId)
    {
        return WaitUntil([&] {
            const auto statuses = m_view.DownloadShotStatuses();
            return !statuses.empty() && statuses.back().shotId == shotId;
        });
    }
    // Waits until the loop has read the clock again: a check that has
    // reported has then also stamped its time (its next read of the clock),
    // and a move of the clock counts from there.
    bool WaitForClockRead()
    {
        const int seen = m_clockReads.load();
        return WaitUntil([&] { return m_clockReads.load() > seen; });
    }

    std::unique_ptr<CountingDatabase> m_pCounting;
    std::string m_downloads;
    Trellick::AppSettings m_app;
    std::atomic<long long> m_now{1700000000000000LL};
    std::atomic<int> m_clockReads{0};
};

TEST_F(AppControllerStatementCountTest, CheckReadsEveryShotsClipsInOneStatement)
{
    for (const int number : {2001, 2002, 2003})
        AddShot(number);
    const long long sentinel = AddSentinel();
    // The first logged-in pass checks at once, the next check comes with the
    // monitoring interval.
    ASSERT_EQ(Controller().SetNetworkSettings(Account()), S_OK);
    ASSERT_TRUE(WaitForReport(sentinel));
    ASSERT_TRUE(WaitForClockRead());
    m_pCounting->Take();
    m_view.ClearRecords();
    m_now += 60001000;
    ASSERT_TRUE(WaitForReport(sentinel));
    // The sentinel's clips and row are read for its report.
    EXPECT_EQ(m_pCounting->Take(), (Counts{{kClipPaths, 1}, {kClipsOfShot, 1}, {kRowOfShot, 1}}));
    ASSERT_TRUE(StopWithin(100));
}

TEST_F(AppControllerStatementCountTest, RefreshReadsTheRowsTheClipPathsAndTheMetadataInOneStatementEach)
{
    for (const int number : {2001, 2002})
        AddShot(number);
    // A shot transcoded to the configured format: its transcoded file is found
    // from its row as the list read it, not through a read of the row again.
    DownloadRow transcoded;
    transcoded.transcode = TranscodeStatus::Transcoded;
    transcoded.transcodeType = 1;
    transcoded.transcodeFileName = "shot.m3u8";
    AddShot(2003, transcoded);
    m_pCounting->Take();

    Controller().UpdateDownloadShotList(Trellick::ShotFilterSettings());
    ASSERT_TRUE(WaitUntil([&] { return m_view.DownloadLists().size() == 2; }));
    ASSERT_EQ(m_view.DownloadLists()[1].size(), 3u);
    EXPECT_EQ(m_pCounting->Take(),
              (Counts{{kRowCount, 1}, {kRows, 1}, {kMetadata, 1}, {kClipPaths, 1}}));
    ASSERT_TRUE(StopWithin(100));
}

} // namespace
