/*
 * Checks what the repository's deletions remove, what they leave, and that a failing one changes
 * nothing. AddFullShot stores a shot with one row in each of the four shot tables, so RowsOf gives
 * 4 for a whole shot and 0 for a deleted one. RowCounts covers all five tables and serves for
 * comparing the state before and after a call. RefuseDelete plants a trigger that makes a later
 * deletion fail part of the way through.
 */
#include <gtest/gtest.h>

#include "ProxyDatabaseFixture.h"

using namespace Trellick::Model::Repository;
using Trellick::Model::DateTimeOffset;

class ProxyRepositoryDeletionTest : public ProxyDatabaseFixture
{
protected:
    // A shot with one clip, its metadata and its downloaded-shot row.
    long long AddFullShot(const char* name, const DateTimeOffset& created)
    {
        // The shot goes in first, since the other three rows carry the Id that its insert gives.
        const long long shotId = AddShot(name, created);
        auto metadata = NewRecord<IProxyMetadata>(RepositoryDataType::ProxyMetadata, IID_IProxyMetadata);
        metadata->SetShotID(shotId);
        EXPECT_EQ(S_OK, m_repository->SetMetadata(shotId, metadata));
        auto clip = NewRecord<IProxyClipData>(RepositoryDataType::ProxyClipData, IID_IProxyClipData);
        clip->SetShotID(shotId);
        // SetClip refuses a name that is already stored, so the clip's name is built from the
        // shot's name, which is unique too.
        clip->SetName((std::string(name) + "/clip").c_str());
        EXPECT_EQ(S_OK, m_repository->SetClip(clip));
        auto downloadShot =
            NewRecord<IProxyDownloadShotData>(RepositoryDataType::ProxyDownloadShotData, IID_IProxyDownloadShotData);
        downloadShot->SetShotID(shotId);
        EXPECT_EQ(S_OK, m_repository->SetDownloadShot(downloadShot));
        return shotId;
    }

    // The number of rows of every table, joined, for before-and-after comparisons.
    std::string RowCounts()
    {
        std::string text;
        // The order of the tables fixes the order of the numbers, and each number is followed by a
        // space, the last one too. One full shot and no Management row give "0 1 1 1 1 ".
        for (const char* table : {"Management", "Shot", "Metadata", "Clip", "DownloadShot"})
            text += std::to_string(CountRows(table)) + " ";
        return text;
    }

    // Adds up the shot's rows over the four tables. After AddFullShot the sum is 4, and each
    // deleted kind takes 1 away.
    long long RowsOf(long long shotId)
    {
        const std::string id = std::to_string(shotId);
        return QueryNumber(("SELECT (SELECT COUNT(*) FROM Shot WHERE Id=" + id +
                            ")+(SELECT COUNT(*) FROM Metadata WHERE ShotID=" + id +
                            ")+(SELECT COUNT(*) FROM Clip WHERE ShotID=" + id +
                            ")+(SELECT COUNT(*) FROM DownloadShot WHERE ShotID=" + id + ")")
                               .c_str());
    }

    // Makes every DELETE on the table fail when condition holds for the row.
    void RefuseDelete(const char* table, const std::string& condition)
    {
        // The condition may use old to name columns of the row being deleted, and "1" refuses
        // every row. The trigger's name is fixed, so a test can plant only one until it is
        // dropped. RAISE(ABORT) undoes the current statement but leaves an open transaction open,
        // so rolling back the earlier statements is up to the repository.
        const std::string sql = std::string("CREATE TRIGGER refuse BEFORE DELETE ON ") + table + " WHEN " + condition +
                                " BEGIN SELECT RAISE(ABORT, 'refused'); END";
        ASSERT_EQ(S_OK, m_database->ExecuteNonQuery(sql.c_str(), nullptr));
    }
};

TEST_F(ProxyRepositoryDeletionTest, RangeDeletesWholeDaysWithTheirRows)
{
    // The four times lie on both sides of the day's edges: one second before 5 March, its first
    // and last seconds, and the first second of 6 March.
    const long long before = AddFullShot("before", {2024, 3, 4, 23, 59, 59, 0});
    const long long morning = AddFullShot("morning", {2024, 3, 5, 0, 0, 0, 0});
    const long long evening = AddFullShot("evening", {2024, 3, 5, 23, 59, 59, 0});
    const long long after = AddFullShot("after", {2024, 3, 6, 0, 0, 0, 0});

    // Only the days count: the times and the order of the bounds' hours do not.
    const DateTimeOffset from{2024, 3, 5, 10, 0, 0, 0};
    // This bound is an hour earlier than from, yet both fall on 5 March, so the range is still
    // that one whole day.
    const DateTimeOffset to{2024, 3, 5, 9, 0, 0, 0};
    ASSERT_EQ(S_OK, m_repository->DeleteShot(&from, &to));
    EXPECT_EQ(0, RowsOf(morning));
    EXPECT_EQ(0, RowsOf(evening));
    EXPECT_EQ(4, RowsOf(before));
    EXPECT_EQ(4, RowsOf(after));

    // An open lower bound reaches back to the first shot.
    ASSERT_EQ(S_OK, m_repository->DeleteShot(nullptr, &from));
    // from lies on 5 March, so the shot of 4 March is inside the open range and the one of 6 March
    // is not.
    EXPECT_EQ(0, RowsOf(before));
    EXPECT_EQ(4, RowsOf(after));
}

TEST_F(ProxyRepositoryDeletionTest, RangeDeletesManyShots)
{
    // The hour wraps at 24 and the minute is i, so all 40 shots stay on 5 March: i = 39 gives
    // 15:39.
    for (int i = 0; i < 40; ++i)
        AddFullShot(("s" + std::to_string(i)).c_str(), {2024, 3, 5, i % 24, i, 0, 0});
    const long long kept = AddFullShot("kept", {2024, 3, 6, 0, 0, 0, 0});
    const DateTimeOffset day{2024, 3, 5, 0, 0, 0, 0};
    ASSERT_EQ(S_OK, m_repository->DeleteShot(&day, &day));
    // Only the rows of the kept shot are left, one in each shot table; Management was empty all
    // along.
    EXPECT_EQ("0 1 1 1 1 ", RowCounts());
    EXPECT_EQ(4, RowsOf(kept));
}

TEST_F(ProxyRepositoryDeletionTest, FailingDeleteInRangeLeavesEverything)
{
    const long long first = AddFullShot("first", {2024, 3, 5, 1, 0, 0, 0});
    const long long second = AddFullShot("second", {2024, 3, 5, 2, 0, 0, 0});
    // Only the second shot's row is refused, so rows of the first may already be deleted when the
    // failure comes. They have to be back afterwards.
    RefuseDelete("DownloadShot", "old.ShotID=" + std::to_string(second));
    const std::string counts = RowCounts();

    const DateTimeOffset day{2024, 3, 5, 0, 0, 0, 0};
    const HRESULT hr = m_repository->DeleteShot(&day, &day);
    EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    EXPECT_EQ(counts, RowCounts());
    EXPECT_EQ(4, RowsOf(first));
    EXPECT_EQ(4, RowsOf(second));
}

TEST_F(ProxyRepositoryDeletionTest, DeleteAllEmptiesTheShotTablesOnly)
{
    AddFullShot("a", {2024, 3, 5, 1, 0, 0, 0});
    AddFullShot("b", {2024, 3, 6, 1, 0, 0, 0});
    // Stored by direct SQL so that there is a row outside the shot tables, which deleting
    // everything has to spare.
    ASSERT_EQ(S_OK, m_database->ExecuteNonQuery("INSERT INTO Management(Name,Version)VALUES('db','1')", nullptr));
    ASSERT_EQ(S_OK, m_repository->DeleteShot(nullptr, nullptr));
    EXPECT_EQ("1 0 0 0 0 ", RowCounts());
}

TEST_F(ProxyRepositoryDeletionTest, FailingDeleteAllRollsBackAndReportsTheFailure)
{
    AddFullShot("a", {2024, 3, 5, 1, 0, 0, 0});
    AddFullShot("b", {2024, 3, 6, 1, 0, 0, 0});
    // The refusal is in the middle of the four shot tables, so rows of other tables may already be
    // gone when it strikes.
    RefuseDelete("Clip", "1");
    const std::string counts = RowCounts();
    const HRESULT hr = m_repository->DeleteShot(nullptr, nullptr);
    EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    EXPECT_EQ(counts, RowCounts());
    // The transaction is over: the repository's connection takes new work.
    ASSERT_EQ(S_OK, m_database->ExecuteNonQuery("DROP TRIGGER refuse", nullptr));
    // The same call now succeeds, which also shows that the trigger alone caused the failure
    // before.
    EXPECT_EQ(S_OK, m_repository->DeleteShot(nullptr, nullptr));
    EXPECT_EQ("0 0 0 0 0 ", RowCounts());
}

TEST_F(ProxyRepositoryDeletionTest, DeleteDataRemovesRowsOfOneKind)
{
    const long long shotId = AddFullShot("a", {2024, 3, 5, 1, 0, 0, 0});
    // The second shot has the same date and the same kinds of rows, so a deletion reaching beyond
    // the given id would show in its count.
    const long long otherId = AddFullShot("b", {2024, 3, 5, 1, 0, 0, 0});
    ComPtr<IProxyDownloadShotData> downloadShot;
    ASSERT_EQ(S_OK, m_repository->GetDownloadShot(shotId, &downloadShot));

    // This repository holds no sequence data: the answer is S_FALSE rather than an error, and no
    // row goes.
    EXPECT_EQ(S_FALSE, m_repository->DeleteData(shotId, RepositoryDataType::SequenceData));
    // The id passed here is the downloaded row's own Id, read back above, whereas the calls below
    // pass the shot's Id.
    EXPECT_EQ(S_OK, m_repository->DeleteData(downloadShot->Id(), RepositoryDataType::ProxyDownloadShotData));
    EXPECT_EQ(3, RowsOf(shotId));
    EXPECT_EQ(S_OK, m_repository->DeleteData(shotId, RepositoryDataType::ProxyClipData));
    EXPECT_EQ(S_OK, m_repository->DeleteData(shotId, RepositoryDataType::ProxyMetadata));
    // Of the 4 rows, the downloaded row, the clip and the metadata are gone, which leaves the Shot
    // row itself.
    EXPECT_EQ(1, RowsOf(shotId));
    EXPECT_EQ(S_OK, m_repository->DeleteData(shotId, RepositoryDataType::ProxyShotData));
    EXPECT_EQ(0, RowsOf(shotId));
    EXPECT_EQ(4, RowsOf(otherId));

    RefuseDelete("Shot", "1");
    // Deleting a shot has to report the refusal, and the shot's other three rows must survive with
    // it.
    EXPECT_TRUE(FAILED(m_repository->DeleteData(otherId, RepositoryDataType::ProxyShotData)));
    EXPECT_EQ(4, RowsOf(otherId));
}
