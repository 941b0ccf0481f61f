/*
 * Checks the proxy repository against a real SQLite file: creating the tables, storing and reading
 * back the four kinds of record, partial updates, lists, counts and failures. The tests mostly
 * write a record through the repository, then read it back through the repository or look at the
 * row with plain SQL, so that an error in writing cannot be hidden by the same error in reading.
 * The results follow one pattern: S_OK for a row found, S_FALSE with a null pointer for no such
 * row, and a failure code for bad arguments or unreadable rows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "ProxyDatabaseFixture.h"
#include "RecordValues.h"
#include "Repository/Proxy/ProxyTable.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "appfw/db/QueryResultHelper.h"

using namespace Trellick::Model::Repository;
using Trellick::Model::DateTimeOffset;

namespace {

// Gives the tables in the order they were created, or an empty list when the query fails. SQLite
// adds sqlite_sequence by itself for AUTOINCREMENT columns, so it is left out.
std::vector<std::string> TableNames(appfw::db::IDatabase* pDatabase)
{
    std::vector<std::string> names;
    ComPtr<appfw::db::IQueryResult> result;
    if (pDatabase->ExecuteQuery("SELECT name FROM sqlite_master WHERE type='table' AND name<>'sqlite_sequence' "
                                "ORDER BY rowid",
                                &result) != S_OK)
        return names;
    // Next is called before the first value is read, because a new result stands in front of its
    // first row.
    while (result->Next() == S_OK)
        names.push_back(appfw::db::QueryResultHelper::GetValue<std::string>(result, "name"));
    return names;
}

// Gives null when the list has no record at the index or the record lacks the interface. iid must
// belong to TRecord, as the pointer passes through a void**.
template <class TRecord>
ComPtr<TRecord> At(IRepositoryDataList* pList, int index, const GUID& iid)
{
    ComPtr<TRecord> record;
    if (pList->GetAt(index) != nullptr)
        pList->GetAt(index)->QueryInterface(iid, reinterpret_cast<void**>(&record));
    return record;
}

std::vector<std::string> ShotNames(IRepositoryDataList* pList)
{
    std::vector<std::string> names;
    // The result of At is used unchecked, so the list may hold only shot records.
    for (int i = 0; i < pList->GetCount(); ++i)
        names.push_back(At<IProxyShotData>(pList, i, IID_IProxyShotData)->Name());
    return names;
}

} // namespace

class ProxyRepositoryTest : public ProxyDatabaseFixture
{
};

TEST_F(ProxyRepositoryTest, OpeningCreatesTheFiveTablesOnce)
{
    const std::vector<std::string> expected = {"Management", "Shot", "Metadata", "Clip", "DownloadShot"};
    EXPECT_EQ(expected, TableNames(m_database));
    AddShot("a", {2024, 1, 1, 0, 0, 0, 0});

    // The second Open finds the tables already there. It must neither add to them nor empty them,
    // so the one shot stored before is still counted.
    EXPECT_EQ(S_OK, m_repository->Close());
    EXPECT_EQ(S_OK, m_repository->Open("", m_path.c_str(), "", ""));
    EXPECT_EQ(expected, TableNames(m_database));
    EXPECT_EQ(1, CountRows("Shot"));
}

// Each variant goes through two passes: the records are inserted and read back, then filled with
// other values, written again and read back. Records are compared through their descriptions, so a
// difference shows up as text.
TEST_F(ProxyRepositoryTest, EveryRecordRoundTripsWithAllProperties)
{
    // Texts with quotes, backslashes, percent signs, non-ASCII letters and SQL.
    for (int variant : {1, 2, 3, 4, 5, 6, 7})
    {
        SCOPED_TRACE(variant);
        const RecordValues values(variant);

        auto shot = NewShot("");
        // The empty name is only a starting value. FillRecord has to supply a real one, since the
        // lookup by name below refuses an empty text.
        FillRecord(shot, ProxyTable::Shot, values);
        ASSERT_EQ(S_OK, m_repository->SetShot(shot));
        ComPtr<IProxyShotData> shotRead;
        ASSERT_EQ(S_OK, m_repository->GetShot(shot->Id(), &shotRead));
        EXPECT_EQ(DescribeRecord(shot, ProxyTable::Shot), DescribeRecord(shotRead, ProxyTable::Shot));
        ComPtr<IProxyShotData> shotByName;
        ASSERT_EQ(S_OK, m_repository->GetShot(shot->Name(), &shotByName));
        EXPECT_EQ(shot->Id(), shotByName->Id());

        auto metadata = NewMetadata(0);
        FillRecord(metadata, ProxyTable::Metadata, values);
        // Set after FillRecord, which would otherwise overwrite it; the metadata is read back by
        // this shot's Id.
        metadata->SetShotID(shot->Id());
        ASSERT_EQ(S_OK, m_repository->SetMetadata(shot->Id(), metadata));
        ComPtr<IProxyMetadata> metadataRead;
        ASSERT_EQ(S_OK, m_repository->GetMetadata(shot->Id(), &metadataRead));
        EXPECT_EQ(DescribeRecord(metadata, ProxyTable::Metadata), DescribeRecord(metadataRead, ProxyTable::Metadata));

        auto clip = NewClip(0, "", 0);
        FillRecord(clip, ProxyTable::Clip, values);
        // The clip keeps the ShotID it was filled with, because it is looked up by its own name
        // and not by its shot.
        ASSERT_EQ(S_OK, m_repository->SetClip(clip));
        ComPtr<IProxyClipData> clipRead;
        ASSERT_EQ(S_OK, m_repository->GetClip(clip->Name(), &clipRead));
        EXPECT_EQ(DescribeRecord(clip, ProxyTable::Clip), DescribeRecord(clipRead, ProxyTable::Clip));

        auto downloadShot = NewDownloadShot(0);
        FillRecord(downloadShot, ProxyTable::DownloadShot, values);
        downloadShot->SetShotID(shot->Id());
        ASSERT_EQ(S_OK, m_repository->SetDownloadShot(downloadShot));
        ComPtr<IProxyDownloadShotData> downloadShotRead;
        ASSERT_EQ(S_OK, m_repository->GetDownloadShot(shot->Id(), &downloadShotRead));
        EXPECT_EQ(DescribeRecord(downloadShot, ProxyTable::DownloadShot),
                  DescribeRecord(downloadShotRead, ProxyTable::DownloadShot));

        // The same records written again update their rows with the next variant's values.
        const RecordValues next(variant + 10);
        FillRecord(shot, ProxyTable::Shot, next);
        FillRecord(metadata, ProxyTable::Metadata, next);
        // FillRecord has just replaced the ShotID. Without setting it again the metadata would no
        // longer belong to the shot that is read below.
        metadata->SetShotID(shot->Id());
        FillRecord(clip, ProxyTable::Clip, next);
        FillRecord(downloadShot, ProxyTable::DownloadShot, next);
        downloadShot->SetShotID(shot->Id());
        ASSERT_EQ(S_OK, m_repository->SetShot(shot));
        ASSERT_EQ(S_OK, m_repository->SetMetadata(shot->Id(), metadata));
        ASSERT_EQ(S_OK, m_repository->SetClip(clip));
        ASSERT_EQ(S_OK, m_repository->SetDownloadShot(downloadShot));
        // The pointers are emptied so that the comparisons below see newly read records and not
        // those of the first pass.
        shotRead.Reset();
        metadataRead.Reset();
        clipRead.Reset();
        downloadShotRead.Reset();
        ASSERT_EQ(S_OK, m_repository->GetShot(shot->Id(), &shotRead));
        ASSERT_EQ(S_OK, m_repository->GetMetadata(shot->Id(), &metadataRead));
        // The first pass read the clip by name; this one uses its Id, so both lookups are covered.
        ASSERT_EQ(S_OK, m_repository->GetClip(clip->Id(), &clipRead));
        ASSERT_EQ(S_OK, m_repository->GetDownloadShot(shot->Id(), &downloadShotRead));
        EXPECT_EQ(DescribeRecord(shot, ProxyTable::Shot), DescribeRecord(shotRead, ProxyTable::Shot));
        EXPECT_EQ(DescribeRecord(metadata, ProxyTable::Metadata), DescribeRecord(metadataRead, ProxyTable::Metadata));
        EXPECT_EQ(DescribeRecord(clip, ProxyTable::Clip), DescribeRecord(clipRead, ProxyTable::Clip));
        EXPECT_EQ(DescribeRecord(downloadShot, ProxyTable::DownloadShot),
                  DescribeRecord(downloadShotRead, ProxyTable::DownloadShot));
    }
    // Seven variants were each written twice. A count of 14 would mean that the second write
    // inserted instead of updating.
    EXPECT_EQ(7, CountRows("Shot"));
    EXPECT_EQ(7, CountRows("Metadata"));
    EXPECT_EQ(7, CountRows("Clip"));
    EXPECT_EQ(7, CountRows("DownloadShot"));
}

TEST_F(ProxyRepositoryTest, NamesAreValuesNotStatementText)
{
    AddShot("O'Brien", {2024, 1, 1, 0, 0, 0, 0});
    AddShot("don't", {2024, 1, 1, 0, 0, 0, 0});
    // The first two texts would match rows if they were joined into the statement. The third is
    // O'Brien with its quote doubled for SQL, which must not be taken for the stored name.
    for (const char* name : {"' OR '1'='1", "x' OR Name LIKE '%", "O''Brien", "nobody"})
    {
        ComPtr<IProxyShotData> shot;
        // Finding no row is not an error: the answer is S_FALSE and the pointer stays null.
        EXPECT_EQ(S_FALSE, m_repository->GetShot(name, &shot)) << name;
        EXPECT_EQ(nullptr, shot.Get());
        ComPtr<IProxyClipData> clip;
        EXPECT_EQ(S_FALSE, m_repository->GetClip(name, &clip)) << name;
    }
    ComPtr<IProxyShotData> shot;
    ASSERT_EQ(S_OK, m_repository->GetShot("O'Brien", &shot));
    EXPECT_STREQ("O'Brien", shot->Name());

    // A crafted text is stored as it is and changes nothing else.
    auto crafted = NewShot("a'); DELETE FROM Shot; --");
    crafted->SetCategory("'); DROP TABLE Shot; --");
    ASSERT_EQ(S_OK, m_repository->SetShot(crafted));
    // The three rows are O'Brien, don't and the crafted one, so neither text has deleted a row or
    // dropped the table.
    EXPECT_EQ(3, CountRows("Shot"));
    crafted->SetAssetPath("x' WHERE 1=1; --");
    // Only AssetPath is written. Had the text ended the statement early with its own WHERE,
    // O'Brien would have received a path too, which is checked below.
    ASSERT_EQ(S_OK, m_repository->UpdateShot(crafted->Id(), crafted, ProxyShotDataProperty::AssetPath));
    shot.Reset();
    ASSERT_EQ(S_OK, m_repository->GetShot("O'Brien", &shot));
    EXPECT_STREQ("", shot->AssetPath());
}

TEST_F(ProxyRepositoryTest, ArgumentAndStateFailures)
{
    ComPtr<IProxyShotData> shot;
    EXPECT_EQ(E_POINTER, m_repository->GetShot(static_cast<const char*>(nullptr), &shot));
    EXPECT_EQ(E_POINTER, m_repository->GetShot("a", nullptr));
    // A null name gives E_POINTER, while an empty one is a valid pointer to an unusable value and
    // gives E_INVALIDARG.
    EXPECT_EQ(E_INVALIDARG, m_repository->GetShot("", &shot));
    ComPtr<IProxyClipData> clip;
    EXPECT_EQ(E_INVALIDARG, m_repository->GetClip("", &clip));
    EXPECT_EQ(E_POINTER, m_repository->GetShot(1LL, nullptr));
    EXPECT_EQ(E_POINTER, m_repository->GetShots(nullptr));
    EXPECT_EQ(E_POINTER, m_repository->GetShotCount(nullptr));
    EXPECT_EQ(E_POINTER, m_repository->SetShot(nullptr));
    EXPECT_EQ(E_POINTER, m_repository->SetMetadata(1, nullptr));
    EXPECT_EQ(E_POINTER, m_repository->SetClip(nullptr));
    EXPECT_EQ(E_POINTER, m_repository->SetDownloadShot(nullptr));
    EXPECT_EQ(E_POINTER, m_repository->UpdateShot(1, nullptr, nullptr, 0));

    // Without a database every operation answers E_POINTER.
    ComPtr<IProxyRepository> bare;
    ASSERT_EQ(S_OK, TrellickModel_CreateInstance(CLSID_ProxyRepository, IID_IProxyRepository,
                                                 reinterpret_cast<void**>(&bare)));
    // The record comes from the fixture's repository, so the failures below are due to the missing
    // database and not to the record.
    auto record = NewShot("a");
    // Starts at 5 to show that the count is set to 0 even when the call fails.
    long long count = 5;
    EXPECT_EQ(E_POINTER, bare->GetShotCount(&count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(E_POINTER, bare->GetShot(1LL, &shot));
    ComPtr<IRepositoryDataList> list;
    EXPECT_EQ(E_POINTER, bare->GetShots(&list));
    EXPECT_EQ(E_POINTER, bare->SetShot(record));
    EXPECT_EQ(E_POINTER, bare->UpdateShot(1, record, nullptr, 0));
    EXPECT_EQ(E_POINTER, bare->DeleteShot(nullptr, nullptr));
    EXPECT_EQ(E_POINTER, bare->DeleteData(1, RepositoryDataType::ProxyShotData));
    // The kind of data is checked before the database, so an unsupported kind gives S_FALSE even
    // here.
    EXPECT_EQ(S_FALSE, bare->DeleteData(1, RepositoryDataType::SequenceData));
}

// The record's Id decides between the two: it is 0 before the first SetShot, which inserts and
// fills it in, and the second call updates that row.
TEST_F(ProxyRepositoryTest, SetShotInsertsThenUpdates)
{
    auto shot = NewShot("Shot 1");
    ASSERT_EQ(S_OK, m_repository->SetShot(shot));
    const long long id = shot->Id();
    EXPECT_GT(id, 0);
    shot->SetDuration(1200);
    ASSERT_EQ(S_OK, m_repository->SetShot(shot));
    // The same Id and a single row show that the second call was an update.
    EXPECT_EQ(id, shot->Id());
    EXPECT_EQ(1, CountRows("Shot"));
    EXPECT_EQ(1200, QueryNumber("SELECT Duration FROM Shot"));

    // A second shot of the same name is refused and inserts nothing.
    auto twin = NewShot("Shot 1");
    EXPECT_TRUE(FAILED(m_repository->SetShot(twin)));
    // The refused record keeps Id 0, so it is not mistaken for one that has a row.
    EXPECT_EQ(0, twin->Id());
    EXPECT_EQ(1, CountRows("Shot"));

    long long count = -1;
    EXPECT_EQ(S_OK, m_repository->GetShotCount(&count));
    EXPECT_EQ(1, count);
    ComPtr<IProxyShotData> none;
    // The only row has the Id id, so id + 1 names none.
    EXPECT_EQ(S_FALSE, m_repository->GetShot(id + 1, &none));
    EXPECT_EQ(nullptr, none.Get());
}

// The record is changed in more places than the list names, and SQL then shows which of the
// changes reached the row.
TEST_F(ProxyRepositoryTest, UpdateWritesOnlyTheListedProperties)
{
    auto shot = NewShot("Shot 1");
    shot->SetDuration(100);
    ASSERT_EQ(S_OK, m_repository->SetShot(shot));
    shot->SetDuration(999);
    shot->SetStatus(ShotStatus::Requested);
    shot->SetSuspendFlag(true);
    const ProxyShotDataProperty properties[] = {ProxyShotDataProperty::Status, ProxyShotDataProperty::SuspendFlag};
    ASSERT_EQ(S_OK, m_repository->UpdateShot(shot->Id(), shot, properties, 2));
    // Duration is 999 in the record but is not in the list, so the row keeps the 100 from the
    // insert.
    EXPECT_EQ(100, QueryNumber("SELECT Duration FROM Shot"));
    EXPECT_EQ(1, QueryNumber("SELECT Status FROM Shot"));
    EXPECT_EQ(1, QueryNumber("SELECT SuspendFlag FROM Shot"));

    // A list naming Id or an unknown property is refused and writes nothing.
    for (auto bad : {ProxyShotDataProperty::Id, static_cast<ProxyShotDataProperty>(29)})
    {
        // The valid Duration stands before the bad entry. If the properties were written one after
        // another, 999 would be stored before the refusal, so the 100 checked below shows that the
        // list is checked first.
        const ProxyShotDataProperty list[] = {ProxyShotDataProperty::Duration, bad};
        EXPECT_EQ(E_INVALIDARG, m_repository->UpdateShot(shot->Id(), shot, list, 2));
    }
    EXPECT_EQ(100, QueryNumber("SELECT Duration FROM Shot"));

    // An update of a row that does not exist succeeds and changes nothing.
    EXPECT_EQ(S_OK, m_repository->UpdateShot(shot->Id() + 5, shot, nullptr, 0));
    // The update must not turn into an insert when no row has the Id.
    EXPECT_EQ(1, CountRows("Shot"));

    auto clip = NewClip(shot->Id(), "c", 0);
    ASSERT_EQ(S_OK, m_repository->SetClip(clip));
    clip->SetStatus(ClipStatus::Downloading);
    clip->SetDownloadSize(10);
    clip->SetContentSize(20);
    clip->SetDuration(30);
    const ProxyClipDataProperty clipProperties[] = {ProxyClipDataProperty::Status, ProxyClipDataProperty::DownloadSize,
                                                    ProxyClipDataProperty::ContentSize};
    ASSERT_EQ(S_OK, m_repository->UpdateClip(clip->Id(), clip, clipProperties, 3));
    // Packs four columns into one number: status 1 gives 10000, size 10 gives 1000, content size
    // 20 is added, and the unlisted duration is still 0, which makes 11020. Had the duration of 30
    // been written, the sum would be 11050.
    EXPECT_EQ(11020, QueryNumber("SELECT Status*10000+DownloadSize*100+ContentSize+Duration FROM Clip"));
}

// Both bounds belong to the range and their times count, unlike in DeleteShot, where a bound
// stands for its whole day.
TEST_F(ProxyRepositoryTest, ShotListsByDateAndStatus)
{
    AddShot("early", {2024, 3, 4, 23, 59, 59, 0});
    AddShot("first", {2024, 3, 5, 0, 0, 0, 0});
    AddShot("noon", {2024, 3, 5, 12, 0, 0, 0});
    AddShot("late", {2024, 3, 6, 0, 0, 0, 0});

    const DateTimeOffset from{2024, 3, 5, 0, 0, 0, 120}; // the offset is not used
    // The upper bound equals the time of noon exactly, so that shot is in the list only because
    // the bound is included.
    const DateTimeOffset to{2024, 3, 5, 12, 0, 0, 0};
    ComPtr<IRepositoryDataList> list;
    ASSERT_EQ(S_OK, m_repository->GetShots(&from, &to, &list));
    EXPECT_EQ((std::vector<std::string>{"first", "noon"}), ShotNames(list));
    list.Reset();
    ASSERT_EQ(S_OK, m_repository->GetShots(&from, nullptr, &list));
    EXPECT_EQ((std::vector<std::string>{"first", "noon", "late"}), ShotNames(list));
    list.Reset();
    // Here from serves as the upper bound; first lies exactly on it and is still listed.
    ASSERT_EQ(S_OK, m_repository->GetShots(nullptr, &from, &list));
    EXPECT_EQ((std::vector<std::string>{"early", "first"}), ShotNames(list));
    list.Reset();
    ASSERT_EQ(S_OK, m_repository->GetShots(&list));
    EXPECT_EQ(4, list->GetCount());

    // Added only now, so that the count of all shots above stays 4.
    auto shot = NewShot("requested");
    shot->SetStatus(ShotStatus::Requested);
    ASSERT_EQ(S_OK, m_repository->SetShot(shot));
    list.Reset();
    ASSERT_EQ(S_OK, m_repository->GetShots(ShotStatus::Requested, &list));
    EXPECT_EQ((std::vector<std::string>{"requested"}), ShotNames(list));
    list.Reset();
    ASSERT_EQ(S_OK, m_repository->GetShots(ShotStatus::Error, &list));
    // No match gives S_OK with an empty list, not S_FALSE with a null one as for a single record.
    EXPECT_EQ(0, list->GetCount());
}

// An undated shot is stored as a text of zeros rather than NULL, and reading that text back must
// give a date of zeros and not fail.
TEST_F(ProxyRepositoryTest, ShotWithoutDateKeepsTheZeroDate)
{
    auto shot = NewShot("undated");
    ASSERT_EQ(S_OK, m_repository->SetShot(shot));
    ComPtr<appfw::db::IQueryResult> result;
    ASSERT_EQ(S_OK, m_database->ExecuteQuery("SELECT CreateDateAndTime FROM Shot", &result));
    // A new result has to be moved to a row before a value can be read from it.
    ASSERT_EQ(S_OK, result->First());
    EXPECT_EQ("0000-00-00 00:00:00", appfw::db::QueryResultHelper::GetValue<std::string>(result, "CreateDateAndTime"));

    ComPtr<IProxyShotData> read;
    ASSERT_EQ(S_OK, m_repository->GetShot(shot->Id(), &read));
    const DateTimeOffset date = read->CreateDateAndTime();
    const DateTimeOffset zero{};
    // Compares all the bytes, so every field of the date has to be 0, the offset included.
    EXPECT_EQ(0, std::memcmp(&zero, &date, sizeof(date)));
    EXPECT_STREQ("undated", read->Name());
}

// The repository finds the metadata row by its shot, so a second SetMetadata for the same shot
// updates the row.
TEST_F(ProxyRepositoryTest, MetadataStaysOneRowPerShot)
{
    const long long shotId = AddShot("s", {2024, 1, 1, 0, 0, 0, 0});
    auto metadata = NewMetadata(shotId);
    metadata->SetSceneNumber(12);
    ASSERT_EQ(S_OK, m_repository->SetMetadata(shotId, metadata));
    metadata->SetMemo("second");
    ASSERT_EQ(S_OK, m_repository->SetMetadata(shotId, metadata));
    EXPECT_EQ(1, CountRows("Metadata"));
    // Both values have to be in the one row: the scene number from the first write and the memo
    // from the second.
    EXPECT_EQ(1, QueryNumber("SELECT COUNT(*) FROM Metadata WHERE SceneNumber='12' AND Memo='second'"));

    // The update without a list writes ShotID too.
    metadata->SetShotID(shotId + 100);
    // The first argument picks the row by its present ShotID, while the record supplies the new
    // one. The row therefore moves to shotId + 100 and is no longer found under shotId.
    ASSERT_EQ(S_OK, m_repository->UpdateMetadata(shotId, metadata, nullptr, 0));
    ComPtr<IProxyMetadata> read;
    EXPECT_EQ(S_FALSE, m_repository->GetMetadata(shotId, &read));
    ASSERT_EQ(S_OK, m_repository->GetMetadata(shotId + 100, &read));
    EXPECT_EQ(12u, read->SceneNumber());

    // A scene number that is not a decimal number cannot be read.
    ASSERT_EQ(S_OK, m_database->ExecuteNonQuery("UPDATE Metadata SET SceneNumber='twelve'", nullptr));
    read.Reset();
    // A row that exists but cannot be converted is a failure, not S_FALSE, and no half-filled
    // record is handed out.
    EXPECT_EQ(E_INVALIDARG, m_repository->GetMetadata(shotId + 100, &read));
    EXPECT_EQ(nullptr, read.Get());
}

// The clips are stored with the indexes 2, 0 and 1, so the order of the rows differs from the
// order of the indexes and each list shows which one it follows.
TEST_F(ProxyRepositoryTest, ClipsOfAShotInIndexOrder)
{
    const long long shotId = AddShot("s", {2024, 1, 1, 0, 0, 0, 0});
    const long long otherId = AddShot("t", {2024, 1, 1, 0, 0, 0, 0});
    for (auto [name, index] : std::vector<std::pair<const char*, int>>{{"c2", 2}, {"c0", 0}, {"c1", 1}})
        ASSERT_EQ(S_OK, m_repository->SetClip(NewClip(shotId, name, index)));
    // This clip differs from the others in both shot and status, so it has to be missing from the
    // list by shot and from the list by status.
    auto other = NewClip(otherId, "d0", 0);
    other->SetStatus(ClipStatus::Downloading);
    ASSERT_EQ(S_OK, m_repository->SetClip(other));

    ComPtr<IRepositoryDataList> list;
    ASSERT_EQ(S_OK, m_repository->GetClips(shotId, &list));
    ASSERT_EQ(3, list->GetCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i, At<IProxyClipData>(list, i, IID_IProxyClipData)->Index());
    long long count = -1;
    EXPECT_EQ(S_OK, m_repository->GetClipCount(shotId, &count));
    EXPECT_EQ(3, count);
    // An unknown shot has 0 clips and is not an error. The 3 left from the call before must be
    // overwritten.
    EXPECT_EQ(S_OK, m_repository->GetClipCount(otherId + 1, &count));
    EXPECT_EQ(0, count);

    list.Reset();
    ASSERT_EQ(S_OK, m_repository->GetClips(ClipStatus::None, &list));
    ASSERT_EQ(3, list->GetCount());
    // Lists by status follow the order of storing, where c2 came first, and not the index.
    EXPECT_STREQ("c2", At<IProxyClipData>(list, 0, IID_IProxyClipData)->Name()); // oldest row first
    list.Reset();
    ASSERT_EQ(S_OK, m_repository->GetClips(otherId + 1, &list));
    EXPECT_EQ(0, list->GetCount());

    // A clip of an existing name is refused; the record keeps its Id.
    auto twin = NewClip(shotId, "c1", 5);
    EXPECT_TRUE(FAILED(m_repository->SetClip(twin)));
    EXPECT_EQ(0, twin->Id());

    // A row whose status the record refuses fails the whole list.
    ASSERT_EQ(S_OK, m_database->ExecuteNonQuery("UPDATE Clip SET Status=3 WHERE Name='c1'", nullptr));
    list.Reset();
    // Two of the three rows could still be read, but no partial list is returned.
    EXPECT_EQ(E_INVALIDARG, m_repository->GetClips(shotId, &list));
    EXPECT_EQ(nullptr, list.Get());
}

// A downloaded shot has an Id of its own, yet it is written, updated and read by the ShotID.
TEST_F(ProxyRepositoryTest, DownloadShotIsKeyedByItsShot)
{
    const long long shotId = AddShot("s", {2024, 1, 1, 0, 0, 0, 0});
    // This shot gets no downloaded row, so a count of 1 below shows that only downloaded shots are
    // counted.
    AddShot("t", {2024, 1, 1, 0, 0, 0, 0});
    auto downloadShot = NewDownloadShot(shotId);
    downloadShot->SetName("s");
    downloadShot->SetCreateDateAndTime({2024, 1, 1, 0, 0, 0, 0});
    ASSERT_EQ(S_OK, m_repository->SetDownloadShot(downloadShot));
    const long long rowId = downloadShot->Id();
    EXPECT_GT(rowId, 0);
    downloadShot->SetStatus(ShotStatus::Combined);
    ASSERT_EQ(S_OK, m_repository->SetDownloadShot(downloadShot));
    // The second write found the row of the shot and changed its status there.
    EXPECT_EQ(1, CountRows("DownloadShot"));

    // An update never writes ShotID.
    downloadShot->SetShotID(shotId + 50);
    downloadShot->SetFileName("joined.mp4");
    ASSERT_EQ(S_OK, m_repository->UpdateDownloadShot(shotId, downloadShot, nullptr, 0));
    ComPtr<IProxyDownloadShotData> read;
    ASSERT_EQ(S_OK, m_repository->GetDownloadShot(shotId, &read));
    // The changed ShotID stayed in the record only. This differs from UpdateMetadata, which
    // without a list moves its row to the record's ShotID.
    EXPECT_EQ(shotId, read->ShotID());
    EXPECT_EQ(rowId, read->Id());
    EXPECT_STREQ("joined.mp4", read->FileName());

    ComPtr<IRepositoryDataList> list;
    // The status was set in the second write and written again by the update, which had no list.
    ASSERT_EQ(S_OK, m_repository->GetDownloadShots(ShotStatus::Combined, &list));
    EXPECT_EQ(1, list->GetCount());
    list.Reset();
    ASSERT_EQ(S_OK, m_repository->GetDownloadShots(ShotStatus::Requested, &list));
    EXPECT_EQ(0, list->GetCount());
    long long count = -1;
    EXPECT_EQ(S_OK, m_repository->GetDownloadShotCount(&count));
    EXPECT_EQ(1, count);
}

// The zero date passes through two tables: it is read from the shot, copied into the downloaded
// row and read again. One unreadable date would fail the whole list as well as the single read.
TEST_F(ProxyRepositoryTest, DownloadShotOfAnUndatedShotCanBeReadBack)
{
    // The empty braces give a date with every field 0.
    const long long shotId = AddShot("s", {});
    ComPtr<IProxyShotData> shot;
    ASSERT_EQ(S_OK, m_repository->GetShot(shotId, &shot));
    auto downloadShot = NewDownloadShot(shotId);
    downloadShot->SetCreateDateAndTime(shot->CreateDateAndTime());
    ASSERT_EQ(S_OK, m_repository->SetDownloadShot(downloadShot));

    ComPtr<IProxyDownloadShotData> read;
    ASSERT_EQ(S_OK, m_repository->GetDownloadShot(shotId, &read));
    EXPECT_EQ(0, read->CreateDateAndTime().year);
    ComPtr<IRepositoryDataList> list;
    ASSERT_EQ(S_OK, m_repository->GetDownloadShots(&list));
    EXPECT_EQ(1, list->GetCount());
}

// Rows are read by the names of their columns (looked up once per result),
// not by the places of the columns: a file whose tables were laid out by other
// means, in another order and with more columns, reads the same; a missing
// column fails the read as a missing value does.
TEST_F(ProxyRepositoryTest, ColumnsAreFoundByNameWhateverTheLayout)
{
    ComPtr<appfw::db::IDatabase> database = CreateDatabase();
    const std::string path = m_directory.filePath("other.sqlite").toStdString();
    // Opened directly, ahead of the repository, so that the tables below exist before the
    // repository's own Open could create them.
    ASSERT_EQ(S_OK, database->Open("", path.c_str(), "", ""));
    // The Clip table has every column, with an extra one in front and Id at the end. The other two
    // lack columns on purpose, and each holds one row for shot 5, so that reading them meets the
    // gap.
    for (const char* statement : {
             "CREATE TABLE Clip(Extra TEXT DEFAULT 'x',AssetPath NVARCHAR(260) DEFAULT '',"
             "DownloadSize BIGINT DEFAULT 0,ContentSize BIGINT DEFAULT 0,Status TINYINT DEFAULT 0,"
             "Duration BIGINT DEFAULT 0,OffsetInShot BIGINT DEFAULT 0,NextGlobalClipID NVARCHAR(260) DEFAULT '',"
             "GlobalClipID NVARCHAR(260) DEFAULT '',ClipName NVARCHAR(128) DEFAULT '',cIndex SMALLINT DEFAULT 0,"
             "Name NVARCHAR(260) NOT NULL UNIQUE,ShotID BIGINT DEFAULT 0,Id INTEGER PRIMARY KEY AUTOINCREMENT)",
             "CREATE TABLE Metadata(Id INTEGER PRIMARY KEY AUTOINCREMENT,ShotID BIGINT DEFAULT 0)",
             "CREATE TABLE DownloadShot(Id INTEGER PRIMARY KEY AUTOINCREMENT,ShotID BIGINT DEFAULT 0,"
             "Name NVARCHAR(260) DEFAULT '',UploadDate NVARCHAR(32) DEFAULT '',CreateDateAndTime DATETIME)",
             "INSERT INTO Metadata(ShotID)VALUES(5)", "INSERT INTO DownloadShot(ShotID)VALUES(5)"})
        ASSERT_EQ(S_OK, database->ExecuteNonQuery(statement, nullptr)) << statement;
    ComPtr<IProxyRepository> repository;
    ASSERT_EQ(S_OK, TrellickModel_CreateInstance(CLSID_ProxyRepository, IID_IProxyRepository,
                                                 reinterpret_cast<void**>(&repository)));
    repository->SetDatabase(database);
    // Open has to accept the existing tables and leave their layout alone; the reads of missing
    // columns below depend on that.
    ASSERT_EQ(S_OK, repository->Open("", path.c_str(), "", ""));

    std::vector<ComPtr<IProxyClipData>> written;
    for (int variant : {1, 2, 3})
    {
        auto clip = NewClip(0, "", 0);
        FillRecord(clip, ProxyTable::Clip, RecordValues(variant));
        // Set after FillRecord so that all three clips belong to shot 5 and come back in one list.
        clip->SetShotID(5);
        clip->SetStatus(ClipStatus::Downloaded);
        ASSERT_EQ(S_OK, repository->SetClip(clip));
        written.push_back(clip);
    }
    ComPtr<IRepositoryDataList> list;
    ASSERT_EQ(S_OK, repository->GetClips(5, &list));
    ASSERT_EQ(3, list->GetCount());
    // The list is sorted by index but compared with the order of writing, so the filled indexes
    // must not fall from one variant to the next.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(DescribeRecord(written[i], ProxyTable::Clip),
                  DescribeRecord(At<IProxyClipData>(list, i, IID_IProxyClipData), ProxyTable::Clip));

    ComPtr<IProxyMetadata> metadata;
    EXPECT_EQ(E_INVALIDARG, repository->GetMetadata(5, &metadata)); // no text column CreateDate
    ComPtr<appfw::db::IQueryResult> row;
    ASSERT_EQ(S_OK, database->ExecuteQuery("SELECT * FROM DownloadShot", &row));
    ASSERT_EQ(S_OK, row->First());
    long long duration = 0;
    // Asks the database itself which code it gives for a missing column, so that the test does not
    // depend on a particular value.
    const HRESULT missing = row->GetValue("Duration", &duration);
    ASSERT_TRUE(FAILED(missing));
    list.Reset();
    // The repository has to pass on the database's own code and return no list.
    EXPECT_EQ(missing, repository->GetDownloadShots(&list)); // no number column Duration
    EXPECT_EQ(nullptr, list.Get());
}
