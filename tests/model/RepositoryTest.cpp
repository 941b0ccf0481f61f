/*
 * Tests the proxy repository and the record list: what the repository refuses without a database,
 * which records its factory makes, how transactions begin and end, and what a failed Open leaves
 * behind. Repositories come from TrellickModel_CreateInstance or, in the transaction test, from
 * the fixture, and are used through IRepository. The list tests need no repository; they check
 * positions, bounds and how long the list keeps its records alive.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ProxyDatabaseFixture.h"
#include "Repository/Proxy/ProxyShotData.h"
#include "Repository/Base/RepositoryDataList.h"

using namespace Trellick::Model::Repository;

TEST(RepositoryTest, OperationsNeedADatabase)
{
    ComPtr<IRepository> repository;
    ASSERT_EQ(S_OK, TrellickModel_CreateInstance(CLSID_ProxyRepository, IID_IRepository,
                                                 reinterpret_cast<void**>(&repository)));
    EXPECT_EQ(RepositoryType::Proxy, repository->GetRepositoryType());
    // SetDatabase was not called, so even Open is refused, whatever path it gets.
    EXPECT_EQ(MODEL_E_INVALID_STATE, repository->Open("", "x", "", ""));
    EXPECT_EQ(MODEL_E_INVALID_STATE, repository->BeginTransaction());
    EXPECT_EQ(MODEL_E_INVALID_STATE, repository->CommitTransaction());
    EXPECT_EQ(MODEL_E_INVALID_STATE, repository->RollbackTransaction());
    EXPECT_EQ(MODEL_E_INVALID_STATE, repository->IsBeginTransaction());
    // Closing with nothing open is no error: S_FALSE is a success code that says there was nothing
    // to do.
    EXPECT_EQ(S_FALSE, repository->Close());
}

TEST(RepositoryTest, RecordFactory)
{
    ComPtr<IRepository> repository;
    ASSERT_EQ(S_OK, TrellickModel_CreateInstance(CLSID_ProxyRepository, IID_IRepository,
                                                 reinterpret_cast<void**>(&repository)));
    EXPECT_EQ(E_POINTER, repository->CreateRepositoryData(RepositoryDataType::ProxyShotData, nullptr));
    // A marker that is not null and is never dereferenced. It shows that a failed call sets the
    // output to null instead of leaving it alone.
    IRepositoryData* pData = reinterpret_cast<IRepositoryData*>(1);
    EXPECT_EQ(E_INVALIDARG, repository->CreateRepositoryData(RepositoryDataType::HiResShotData, &pData));
    EXPECT_EQ(nullptr, pData);

    for (auto [type, iid] : {std::pair{RepositoryDataType::ProxyShotData, IID_IProxyShotData},
                             std::pair{RepositoryDataType::ProxyMetadata, IID_IProxyMetadata},
                             std::pair{RepositoryDataType::ProxyClipData, IID_IProxyClipData},
                             std::pair{RepositoryDataType::ProxyDownloadShotData, IID_IProxyDownloadShotData}})
    {
        ComPtr<IRepositoryData> record;
        // The requested interface is stored in an IRepositoryData pointer without conversion,
        // which works only while each of these interfaces starts with IRepositoryData.
        ASSERT_EQ(S_OK, repository->CreateRepositoryData(type, iid, reinterpret_cast<void**>(&record)));
        EXPECT_EQ(type, record->GetDataType());
    }
    void* p = nullptr;
    // The type is valid here, but the record does not offer the requested interface, so the error
    // differs from that for an unsupported type.
    EXPECT_EQ(E_NOINTERFACE, repository->CreateRepositoryData(RepositoryDataType::ProxyShotData, IID_IProxyClipData, &p));
    EXPECT_EQ(nullptr, p);
}

class RepositoryTransactionTest : public ProxyDatabaseFixture
{
};

TEST_F(RepositoryTransactionTest, TransactionFlagFollowsBeginAndEnd)
{
    // The fixture starts with no transaction open, so there is nothing to end yet.
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_repository->CommitTransaction());
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_repository->RollbackTransaction());
    ASSERT_EQ(S_OK, m_repository->BeginTransaction());
    EXPECT_EQ(S_OK, m_repository->IsBeginTransaction());
    AddShot("kept", {2024, 1, 1, 0, 0, 0, 0});
    EXPECT_EQ(S_OK, m_repository->CommitTransaction());
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_repository->IsBeginTransaction());
    // The first commit ended the transaction; a second one must not succeed again.
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_repository->CommitTransaction());

    ASSERT_EQ(S_OK, m_repository->BeginTransaction());
    AddShot("dropped", {2024, 1, 1, 0, 0, 0, 0});
    EXPECT_EQ(S_OK, m_repository->RollbackTransaction());
    // Only "kept" remains. Two rows would mean the rollback undid nothing, none that the commit
    // was lost.
    EXPECT_EQ(1, CountRows("Shot"));
}

TEST_F(RepositoryTransactionTest, OpenFailsWhenTheTablesCannotBeCreated)
{
    // A file that is not a database opens but refuses the first statement.
    QTemporaryDir directory;
    const std::string path = directory.filePath("broken.sqlite").toStdString();
    FILE* pFile = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, pFile);
    std::fputs("this is not a database file, it only has some text in it ............................", pFile);
    std::fclose(pFile);

    ComPtr<IRepository> repository;
    ASSERT_EQ(S_OK, TrellickModel_CreateInstance(CLSID_ProxyRepository, IID_IRepository,
                                                 reinterpret_cast<void**>(&repository)));
    // Kept in a variable of its own so that the test can ask the database for its state after Open
    // has failed.
    auto database = CreateDatabase();
    repository->SetDatabase(database);
    EXPECT_TRUE(FAILED(repository->Open("", path.c_str(), "", "")));
    // The database was closed again.
    EXPECT_EQ(S_FALSE, database->Close());
}

TEST(RepositoryDataListTest, InsertPositionsAndBounds)
{
    ComPtr<IRepositoryDataList> list(new RepositoryDataList());
    // The cast fixes the base class through which the record is converted to IRepositoryData.
    ComPtr<IRepositoryData> a(static_cast<IProxyShotData*>(new ProxyShotData()));
    ComPtr<IRepositoryData> b(static_cast<IProxyShotData*>(new ProxyShotData()));
    ComPtr<IRepositoryData> c(static_cast<IProxyShotData*>(new ProxyShotData()));
    EXPECT_EQ(E_POINTER, list->InsertAt(0, nullptr));
    list->InsertAt(-1, a);
    list->InsertAt(-1, b);
    list->InsertAt(-1, c); // appended as the third
    EXPECT_EQ(c.Get(), list->GetAt(2));
    list->InsertAt(3, c); // the count appends as well
    EXPECT_EQ(c.Get(), list->GetAt(3));
    // The list a, b, c, c becomes c, a, b, c, c: five entries, with 4 as the last valid index.
    list->InsertAt(0, c); // index 0 goes first
    EXPECT_EQ(c.Get(), list->GetAt(0));
    EXPECT_EQ(a.Get(), list->GetAt(1));
    EXPECT_EQ(5, list->GetCount());
    // -1 means "append" only for InsertAt; reading there, or at the count, gives null.
    EXPECT_EQ(nullptr, list->GetAt(-1));
    EXPECT_EQ(nullptr, list->GetAt(5));
    // The count is a valid place to insert but not to remove.
    EXPECT_EQ(E_INVALIDARG, list->RemoveAt(5));
    EXPECT_EQ(S_OK, list->RemoveAt(0));
    EXPECT_EQ(a.Get(), list->GetAt(0));
    EXPECT_EQ(4, list->GetCount());
}

TEST(RepositoryDataListTest, ListReleasesItsRecords)
{
    // Other objects may be alive already, so the test compares against this starting count.
    const int before = BaseObject::m_activeObjects;
    {
        ComPtr<IRepositoryDataList> list(new RepositoryDataList());
        IRepositoryData* pRecord = static_cast<IProxyShotData*>(new ProxyShotData());
        list->InsertAt(-1, pRecord); // held only by the list
        // The same record again: two entries, but only two live objects, the list and the record.
        list->InsertAt(-1, pRecord);
        EXPECT_EQ(before + 2, BaseObject::m_activeObjects);
        // The other entry still holds the record, so the number of live objects must not change.
        list->RemoveAt(0);
        EXPECT_EQ(before + 2, BaseObject::m_activeObjects);
        // Drops the last reference to the record, which leaves only the list itself.
        list->RemoveAll();
        EXPECT_EQ(before + 1, BaseObject::m_activeObjects);
        // Left in the list on purpose: destroying the list at the end of the block must release it
        // too.
        list->InsertAt(-1, static_cast<IProxyShotData*>(new ProxyShotData()));
    }
    EXPECT_EQ(before, BaseObject::m_activeObjects);
}
