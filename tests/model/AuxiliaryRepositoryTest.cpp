/*
 * Runs the sequence, high-resolution and downloader repositories through their COM-style
 * interfaces. The first test opens each one on a SQLite file of its own and compares the tables
 * found there with a fixed list. The other two create a repository without a database and check
 * what it answers: which record types it makes, which interfaces those records offer, and which
 * operations reply E_NOTIMPL.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "Trellick/Model/Repository/IDownloaderRepository.h"
#include "Trellick/Model/Repository/IHiResRepository.h"
#include "Trellick/Model/Repository/IHiResShotData.h"
#include "Trellick/Model/Repository/IProxyShotData.h"
#include "Trellick/Model/Repository/ISequenceRepository.h"
#include "Trellick/Model/TrellickModel.h"
#include "appfw/AppFramework.h"
#include "appfw/db/IDatabase.h"
#include "appfw/db/QueryResultHelper.h"
#include "comptr.h"

using namespace Trellick::Model::Repository;

namespace {

// Members are destroyed in reverse order: the repository reference goes first, then the database,
// and the directory with its file is removed last. Keep the directory on top.
struct Opened
{
    QTemporaryDir directory;
    ComPtr<appfw::db::IDatabase> database;
    ComPtr<IRepository> repository;
};

// Returns void because the ASSERT macros leave the enclosing function with a plain return. The
// results travel through the opened parameter instead.
void Open(const GUID& clsid, Opened& opened)
{
    ASSERT_EQ(S_OK, AppFramework_CreateInstance(appfw::db::CLSID_QtSqliteDatabase, appfw::db::IID_IDatabase,
                                                reinterpret_cast<void**>(&opened.database)));
    ASSERT_EQ(S_OK, TrellickModel_CreateInstance(clsid, IID_IRepository, reinterpret_cast<void**>(&opened.repository)));
    // The repository works on the database handed to it here, so this comes before Open.
    opened.repository->SetDatabase(opened.database);
    const std::string path = opened.directory.filePath("aux.sqlite").toStdString();
    ASSERT_EQ(S_OK, opened.repository->Open("", path.c_str(), "", ""));
    // Opening again changes nothing.
    ASSERT_EQ(S_OK, opened.repository->Close());
    // The second Open meets a file that already has its tables. The caller's comparison then also
    // shows that none was added or lost by reopening.
    ASSERT_EQ(S_OK, opened.repository->Open("", path.c_str(), "", ""));
}

// Lists the tables in rowid order of sqlite_master, which here is the order of their creation, so
// the expected lists depend on order too. sqlite_sequence is left out because SQLite adds it by
// itself for AUTOINCREMENT columns.
std::vector<std::string> TableNames(appfw::db::IDatabase* pDatabase)
{
    std::vector<std::string> names;
    ComPtr<appfw::db::IQueryResult> result;
    pDatabase->ExecuteQuery("SELECT name FROM sqlite_master WHERE type='table' AND name<>'sqlite_sequence' "
                            "ORDER BY rowid",
                            &result);
    // A query that yields no result object gives an empty list, which then fails the comparison.
    while (result && result->Next() == S_OK)
        names.push_back(appfw::db::QueryResultHelper::GetValue<std::string>(result, "name"));
    return names;
}

} // namespace

TEST(AuxiliaryRepositoryTest, EachCreatesItsTables)
{
    const struct
    {
        const GUID& clsid;
        RepositoryType type;
        std::vector<std::string> tables;
    } cases[] = {
        {CLSID_SequenceRepository,
         RepositoryType::Sequence,
         {"Management", "Sequence", "VideoTrack", "VideoItem", "AudioTrack", "AudioItem", "Request"}},
        {CLSID_HiResRepository, RepositoryType::HiRes, {"Management", "Media", "Shot", "Metadata", "Clip"}},
        {CLSID_DownloaderRepository, RepositoryType::Downloader, {"Management", "Downloaddata"}},
    };
    for (const auto& c : cases)
    {
        // A fresh directory for each case keeps one repository's tables out of the next one's
        // list.
        Opened opened;
        Open(c.clsid, opened);
        EXPECT_EQ(c.type, opened.repository->GetRepositoryType());
        EXPECT_EQ(c.tables, TableNames(opened.database));
    }
}

TEST(AuxiliaryRepositoryTest, RecordsWithoutProperties)
{
    ComPtr<IHiResRepository> repository;
    ASSERT_EQ(S_OK, TrellickModel_CreateInstance(CLSID_HiResRepository, IID_IHiResRepository,
                                                 reinterpret_cast<void**>(&repository)));
    ComPtr<IRepositoryData> media;
    ASSERT_EQ(S_OK, repository->CreateRepositoryData(RepositoryDataType::HiResMediaData, &media));
    EXPECT_EQ(RepositoryDataType::HiResMediaData, media->GetDataType());
    int value = 0;
    // A media record refuses these ids for reading and writing alike, even with a valid buffer of
    // four bytes, the size of value.
    for (int id : {0, 1, 2})
    {
        EXPECT_EQ(E_INVALIDARG, media->GetPropertyValue(id, &value, 4, nullptr));
        EXPECT_EQ(E_INVALIDARG, media->SetPropertyValue(id, &value, 4));
    }
    ComPtr<IRepositoryData> other;
    // DownloadData is a known record type, but not one that this repository makes.
    EXPECT_EQ(E_INVALIDARG, repository->CreateRepositoryData(RepositoryDataType::DownloadData, &other));

    ComPtr<IRepositoryData> shot;
    ASSERT_EQ(S_OK, repository->CreateRepositoryData(RepositoryDataType::HiResShotData, &shot));
    ComPtr<IHiResShotData> typed;
    EXPECT_EQ(S_OK, shot->QueryInterface(IID_IHiResShotData, reinterpret_cast<void**>(&typed)));
    void* p = nullptr;
    // A high-resolution shot does not pass for a proxy shot, although both are shot records.
    EXPECT_EQ(E_NOINTERFACE, shot->QueryInterface(IID_IProxyShotData, &p));
}

TEST(AuxiliaryRepositoryTest, DownloaderOperationsAreNotImplemented)
{
    ComPtr<IDownloaderRepository> repository;
    ASSERT_EQ(S_OK, TrellickModel_CreateInstance(CLSID_DownloaderRepository, IID_IDownloaderRepository,
                                                 reinterpret_cast<void**>(&repository)));
    // A made-up address that is never dereferenced. Finding it unchanged after the call shows that
    // GetAllData does not even null its output.
    IRepositoryDataList* pList = reinterpret_cast<IRepositoryDataList*>(0x1234);
    EXPECT_EQ(E_NOTIMPL, repository->GetAllData(&pList));
    EXPECT_EQ(reinterpret_cast<IRepositoryDataList*>(0x1234), pList);
    EXPECT_EQ(E_NOTIMPL, repository->GetMedias("a", &pList));
    // The LL suffix picks the overload that takes a number; the call before it picks the one that
    // takes text.
    EXPECT_EQ(E_NOTIMPL, repository->GetMedias(1LL, &pList));
    IRepositoryData* pData = nullptr;
    EXPECT_EQ(E_NOTIMPL, repository->GetMedia("a", "b", "c", &pData));
    EXPECT_EQ(E_NOTIMPL, repository->GetMedia("a", &pData));
    // The null record still gets E_NOTIMPL here, not an argument error.
    EXPECT_EQ(E_NOTIMPL, repository->SetMedia(nullptr));
    EXPECT_EQ(E_NOTIMPL, repository->UpdateMedia(1, nullptr));
    EXPECT_EQ(E_NOTIMPL, repository->DeleteMedia(1));
    EXPECT_EQ(E_NOTIMPL, repository->DeleteAllData());
}
