/*
 * Gives every test its own proxy repository on a new SQLite file, with builders for records and
 * small SQL helpers for checking what was stored. SetUp makes the directory, the database object
 * and the repository, and opens the file last. Tests then write through m_repository and look at
 * the rows through m_database, which is the object the repository was given. The New helpers only
 * build records in memory, while AddShot also stores one.
 */
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/TrellickModel.h"
#include "appfw/AppFramework.h"
#include "appfw/db/IDatabase.h"
#include "comptr.h"

// A proxy repository opened on a new SQLite file in a temporary directory,
// through the real SQLite database of the framework.
class ProxyDatabaseFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null m_repository.
        ASSERT_TRUE(m_directory.isValid());
        m_path = m_directory.filePath("ProxyDB.sqlite").toStdString();
        m_database = CreateDatabase();
        ASSERT_EQ(S_OK, TrellickModel_CreateInstance(Trellick::Model::Repository::CLSID_ProxyRepository,
                                                     Trellick::Model::Repository::IID_IProxyRepository,
                                                     reinterpret_cast<void**>(&m_repository)));
        // This has to come before Open, because the repository reaches the file through this
        // object. The fixture never opens m_database itself, yet QueryNumber needs it open.
        m_repository->SetDatabase(m_database);
        ASSERT_EQ(S_OK, m_repository->Open("", m_path.c_str(), "", ""));
    }

    static ComPtr<appfw::db::IDatabase> CreateDatabase()
    {
        ComPtr<appfw::db::IDatabase> database;
        // EXPECT is used because ASSERT returns without a value and so fits only void functions.
        // After a failure the caller gets whatever pointer was written, possibly null.
        EXPECT_EQ(S_OK, AppFramework_CreateInstance(appfw::db::CLSID_QtSqliteDatabase, appfw::db::IID_IDatabase,
                                                    reinterpret_cast<void**>(&database)));
        return database;
    }

    // TRecord, type and iid must name the same kind of record: the pointer comes back through a
    // void**, so the compiler cannot notice a mismatch.
    template <class TRecord>
    ComPtr<TRecord> NewRecord(Trellick::Model::Repository::RepositoryDataType type, const GUID& iid)
    {
        ComPtr<TRecord> record;
        EXPECT_EQ(S_OK, m_repository->CreateRepositoryData(type, iid, reinterpret_cast<void**>(&record)));
        return record;
    }

    ComPtr<Trellick::Model::Repository::IProxyShotData> NewShot(const char* name)
    {
        auto shot = NewRecord<Trellick::Model::Repository::IProxyShotData>(
            Trellick::Model::Repository::RepositoryDataType::ProxyShotData,
            Trellick::Model::Repository::IID_IProxyShotData);
        shot->SetName(name);
        return shot;
    }

    ComPtr<Trellick::Model::Repository::IProxyMetadata> NewMetadata(long long shotId)
    {
        auto metadata = NewRecord<Trellick::Model::Repository::IProxyMetadata>(
            Trellick::Model::Repository::RepositoryDataType::ProxyMetadata,
            Trellick::Model::Repository::IID_IProxyMetadata);
        metadata->SetShotID(shotId);
        return metadata;
    }

    ComPtr<Trellick::Model::Repository::IProxyClipData> NewClip(long long shotId, const char* name, int index)
    {
        auto clip = NewRecord<Trellick::Model::Repository::IProxyClipData>(
            Trellick::Model::Repository::RepositoryDataType::ProxyClipData,
            Trellick::Model::Repository::IID_IProxyClipData);
        clip->SetShotID(shotId);
        clip->SetName(name);
        clip->SetIndex(index);
        return clip;
    }

    ComPtr<Trellick::Model::Repository::IProxyDownloadShotData> NewDownloadShot(long long shotId)
    {
        auto downloadShot = NewRecord<Trellick::Model::Repository::IProxyDownloadShotData>(
            Trellick::Model::Repository::RepositoryDataType::ProxyDownloadShotData,
            Trellick::Model::Repository::IID_IProxyDownloadShotData);
        downloadShot->SetShotID(shotId);
        return downloadShot;
    }

    // Inserts a shot created at the given day and time and returns its Id.
    long long AddShot(const char* name, const Trellick::Model::DateTimeOffset& created)
    {
        auto shot = NewShot(name);
        shot->SetCreateDateAndTime(created);
        EXPECT_EQ(S_OK, m_repository->SetShot(shot));
        // SetShot writes the new row's Id into the record. After a refused insert the Id is still
        // 0.
        return shot->Id();
    }

    // The number that a single-value query gives, -1 when it fails.
    long long QueryNumber(const char* sql)
    {
        ComPtr<appfw::db::IQueryResult> result;
        // The value also stays -1 when the query gives no row, so a stored -1 cannot be told from
        // a failure.
        long long value = -1;
        if (m_database->ExecuteQuery(sql, &result) == S_OK && result->First() == S_OK)
            result->GetValue(0, &value);
        return value;
    }

    // A table name cannot be bound as a parameter, so it is joined into the text; pass fixed names
    // only. An unknown table gives -1.
    long long CountRows(const char* table) { return QueryNumber(("SELECT COUNT(*) FROM " + std::string(table)).c_str()); }

    // Members are destroyed in reverse order, so the repository and the database are released
    // before the directory and its file are removed. Keep this one first.
    QTemporaryDir m_directory;
    std::string m_path;
    ComPtr<appfw::db::IDatabase> m_database;
    ComPtr<Trellick::Model::Repository::IProxyRepository> m_repository;
};
