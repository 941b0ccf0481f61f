/*
 * Creates the tables of the local shot database and holds the shared machinery that turns SQL
 * statements into records and records into rows. Reads run a statement, wrap its result in a
 * ProxyRowReader and let the GetData overload for the record type fill a new record through
 * ReadRecord. Writes have a ProxyTable build the statement; an insert then reads the new row's Id
 * back into the record. Throughout, S_OK, S_FALSE and failure codes are kept apart, since S_FALSE
 * stands for a query that found no row.
 */
#include "Repository/Proxy/ProxyRepository.h"

#include "Repository/Proxy/ProxyClipData.h"
#include "Repository/Proxy/ProxyDownloadShotData.h"
#include "Repository/Proxy/ProxyMetadata.h"
#include "Repository/Proxy/ProxyShotData.h"
#include "Repository/Base/RepositoryDataList.h"
#include "appfw/db/IDatabase.h"
#include "comptr.h"

namespace Trellick::Model::Repository {

namespace {

// Each array element is one whole statement: adjacent literals join into one string, and only the
// commas between statements separate them, so a comma lost there would merge two statements. The
// indexes come last because their tables must exist first. IF NOT EXISTS lets the list run on
// every open, but it also means that a column added here does not reach a table already on disk.
// SQLite does not enforce the NVARCHAR lengths, and it acts on ON DELETE CASCADE only on
// connections with foreign keys switched on.
const char* const CreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS Management(Name NVARCHAR(64)\tDEFAULT '',"
    "Version NVARCHAR(32)\tDEFAULT '')",
    "CREATE TABLE IF NOT EXISTS Shot(Id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "Name NVARCHAR(260) NOT NULL UNIQUE,"
    "CreateDateAndTime DATETIME DEFAULT (DATETIME('now', 'localtime')),Duration BIGINT DEFAULT 0,"
    "Published TINYINT DEFAULT 0,EditUnitVal INTEGER DEFAULT 0,EditUnitScale INTEGER DEFAULT 0,"
    "GlobalClipID NVARCHAR(260) DEFAULT '',GlobalShotID NVARCHAR(260) DEFAULT '',"
    "Category NVARCHAR(32) DEFAULT '',Format NVARCHAR(8) DEFAULT '',"
    "VideoCodec NVARCHAR(32) DEFAULT '',VideoBitrate INTEGER DEFAULT 0,"
    "FrameRateVal INTEGER DEFAULT 0,FrameRateScale INTEGER DEFAULT 0,"
    "FrameRatePerFrame INTEGER DEFAULT 0,DropFrameFlag TINYINT DEFAULT 0,Width INTEGER DEFAULT 0,"
    "Height INTEGER DEFAULT 0,AspectRatio NVARCHAR(16) DEFAULT '',"
    "OnScreenTimecode TINYINT DEFAULT 0,AudioCodec NVARCHAR(16) DEFAULT '',"
    "AudioBitrate INTEGER DEFAULT 0,SamplingRate INTEGER DEFAULT 0,Channels TINYINT DEFAULT 0,"
    "Status TINYINT DEFAULT 0,AssetPath NVARCHAR(260) DEFAULT '',SuspendFlag TINYINT DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS Metadata(Id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "ShotID BIGINT DEFAULT 0,CreateDate NVARCHAR(32) DEFAULT '',Media NVARCHAR(64) DEFAULT '',"
    "Author NVARCHAR(64) DEFAULT '',ClipName NVARCHAR(260) DEFAULT '',"
    "UserClipName NVARCHAR(260) DEFAULT '',Duration NVARCHAR(16) DEFAULT '',"
    "StartTimeCode NVARCHAR(16) DEFAULT '',VideoCodec NVARCHAR(32) DEFAULT '',"
    "VideoFrameRateVal INTEGER DEFAULT 0,VideoFrameRateScale INTEGER DEFAULT 0,"
    "VideoScanningMethod TINYINT DEFAULT 0,VideoDropFrameFlag TINYINT DEFAULT 0,"
    "VideoAspectRatio NVARCHAR(32) DEFAULT '',AudioSamplingRate INTEGER DEFAULT 0,"
    "AudioBitPerSample INTEGER DEFAULT 0,AudioChannels TINYINT DEFAULT 0,"
    "DeviceManufacturer NVARCHAR(32) DEFAULT '',DeviceModelName NVARCHAR(32) DEFAULT '',"
    "DeviceSerialNumber NVARCHAR(64) DEFAULT '',ShotMark TINYINT DEFAULT 0,"
    "Creator NVARCHAR(64) DEFAULT '',Shooter NVARCHAR(64) DEFAULT '',"
    "PlaceName NVARCHAR(160) DEFAULT '',LocationLatitude NVARCHAR(16) DEFAULT '',"
    "LocationLongitude NVARCHAR(16) DEFAULT '',LocationAltitude NVARCHAR(16) DEFAULT '',"
    "LocationSource NVARCHAR(16) DEFAULT '',ProgramName NVARCHAR(260) DEFAULT '',"
    "SceneNumber NVARCHAR(16) DEFAULT '',TakeNumber NVARCHAR(16) DEFAULT '',"
    "StoryID NVARCHAR(260) DEFAULT '',Reporter NVARCHAR(64) DEFAULT '',"
    "Purpose NVARCHAR(260) DEFAULT '',Target NVARCHAR(260) DEFAULT '',"
    "ProxyFormat NVARCHAR(32) DEFAULT '',ProxyBitrate NVARCHAR(32) DEFAULT '',"
    "LinkSource NVARCHAR(260) DEFAULT '',Memo NVARCHAR(260) DEFAULT '',"
    "CONSTRAINT fk_ShotID FOREIGN KEY (ShotID)REFERENCES Shot(Id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS Clip(Id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "ShotID BIGINT DEFAULT 0,Name NVARCHAR(260) NOT NULL UNIQUE,cIndex SMALLINT DEFAULT 0,"
    "ClipName NVARCHAR(128) DEFAULT '',GlobalClipID NVARCHAR(260) DEFAULT '',"
    "NextGlobalClipID NVARCHAR(260) DEFAULT '',OffsetInShot BIGINT DEFAULT 0,"
    "Duration BIGINT DEFAULT 0,Status TINYINT DEFAULT 0,ContentSize BIGINT DEFAULT 0,"
    "DownloadSize BIGINT DEFAULT 0,AssetPath NVARCHAR(260) DEFAULT '',"
    "CONSTRAINT fk_ShotID FOREIGN KEY (ShotID)REFERENCES Shot(Id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS DownloadShot(Id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "ShotID BIGINT DEFAULT 0 UNIQUE,Name NVARCHAR(260) DEFAULT '',"
    "UploadDate NVARCHAR(32) DEFAULT '',"
    "CreateDateAndTime DATETIME DEFAULT (DATETIME('now', 'localtime')),Duration BIGINT DEFAULT 0,"
    "EditUnitVal INTEGER DEFAULT\t0,EditUnitScale INTEGER DEFAULT 0,"
    "GlobalClipID NVARCHAR(260) DEFAULT '',GlobalShotID NVARCHAR(260) DEFAULT '',"
    "Category NVARCHAR(32) DEFAULT '',Format NVARCHAR(8) DEFAULT '',"
    "VideoCodec NVARCHAR(32) DEFAULT '',VideoBitrate INTEGER DEFAULT 0,"
    "FrameRateVal INTEGER DEFAULT 0,FrameRateScale INTEGER DEFAULT 0,"
    "FrameRatePerFrame INTEGER DEFAULT 0,DropFrameFlag TINYINT DEFAULT 0,Width INTEGER DEFAULT 0,"
    "Height INTEGER DEFAULT 0,AspectRatio NVARCHAR(16) DEFAULT '',"
    "OnScreenTimecode TINYINT DEFAULT 0,AudioCodec NVARCHAR(16) DEFAULT '',"
    "AudioBitrate INTEGER DEFAULT 0,SamplingRate INTEGER DEFAULT 0,Channels TINYINT DEFAULT 0,"
    "Status TINYINT DEFAULT 0,TranscodeStatus TINYINT DEFAULT 0,AssetPath NVARCHAR(260) DEFAULT '',"
    "FileName NVARCHAR(260) DEFAULT '',TranscodeFileName NVARCHAR(260) DEFAULT '',"
    "TranscodeType TINYINT DEFAULT 0,SuspendFlag TINYINT DEFAULT 0)",
    // A shot's metadata and clips are looked up by its Id on every walk of the
    // shot list and every download step: without these, each look-up reads
    // the whole table.
    "CREATE INDEX IF NOT EXISTS MetadataShotID ON Metadata(ShotID)",
    "CREATE INDEX IF NOT EXISTS ClipShotID ON Clip(ShotID)",
};

} // namespace

// One mutex for all repository objects of the process; other processes are not held back by it. It
// is not recursive, so code that holds it must not call another method that locks it.
std::mutex ProxyRepository::s_upsertMutex;

ProxyRepository::ProxyRepository() : Repository("ProxyRepository", RepositoryType::Proxy) {}

HRESULT ProxyRepository::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    // The cast picks the IProxyRepository part of the object. With two base classes the address
    // can differ from that of the Repository part, so a plain this must not be handed out as the
    // interface.
    if (iid == IID_IProxyRepository)
        return GetInterface(static_cast<IProxyRepository*>(this), ppOut);
    return Repository::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT ProxyRepository::OnOpen(appfw::db::IDatabase* pDatabase)
{
    // The result is passed on, so a table that cannot be created shows up as a failure of OnOpen.
    return CreateTable(pDatabase);
}

HRESULT ProxyRepository::OnClose()
{
    return S_OK;
}

HRESULT ProxyRepository::CreateTable(appfw::db::IDatabase* pDatabase)
{
    // Stops at the first failure and opens no transaction of its own, so statements that ran
    // before it may stay in effect. Running the list again is harmless to them because of IF NOT
    // EXISTS.
    for (const char* statement : CreateStatements)
    {
        const HRESULT hr = pDatabase->ExecuteNonQuery(statement, nullptr);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

IRepositoryData* ProxyRepository::OnCreateRepositoryData(RepositoryDataType type)
{
    // Each record is cast to its own interface first, so that the IRepositoryData pointer returned
    // is the one reached through that interface. A new record type needs a case here as well as a
    // GetData overload.
    switch (type)
    {
    case RepositoryDataType::ProxyShotData:
        return static_cast<IProxyShotData*>(new ProxyShotData());
    case RepositoryDataType::ProxyMetadata:
        return static_cast<IProxyMetadata*>(new ProxyMetadata());
    case RepositoryDataType::ProxyClipData:
        return static_cast<IProxyClipData*>(new ProxyClipData());
    case RepositoryDataType::ProxyDownloadShotData:
        return static_cast<IProxyDownloadShotData*>(new ProxyDownloadShotData());
    default:
        // Null tells the caller that this repository has no record for the type.
        return nullptr;
    }
}

bool ProxyRepository::IsSqlite()
{
    // The result of GetDatabaseType is not looked at, so this starting value is the answer if the
    // call leaves type unwritten. GetDatabase() must not be null here.
    appfw::db::DatabaseType type = appfw::db::DatabaseType::SQLite;
    GetDatabase()->GetDatabaseType(&type);
    return type == appfw::db::DatabaseType::SQLite;
}

// Returns S_OK with a record, S_FALSE with null when no row matches, or a failure code. S_FALSE
// passes the SUCCEEDED test, so a caller must compare with S_OK before it uses *ppOut.
template <class TRecord>
HRESULT ProxyRepository::ReadOne(const SqlStatement& statement, TRecord** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    *ppOut = nullptr;
    if (GetDatabase() == nullptr)
        return E_POINTER;
    ComPtr<appfw::db::IQueryResult> result;
    HRESULT hr = statement.ExecuteQuery(GetDatabase(), &result);
    if (FAILED(hr))
        return hr;
    hr = result->First();
    // Anything but S_OK ends the read, which covers both an empty result and an error; *ppOut is
    // still null at this point.
    if (hr != S_OK)
        return hr;
    // Declared after result, so the reader is destroyed before the result it reads from. The type
    // of ppOut selects the GetData overload, and with it the table and the status setter.
    ProxyRowReader reader(result);
    return GetData(reader, ppOut);
}

HRESULT ProxyRepository::FindRow(const SqlStatement& statement)
{
    if (GetDatabase() == nullptr)
        return E_POINTER;
    ComPtr<appfw::db::IQueryResult> result;
    const HRESULT hr = statement.ExecuteQuery(GetDatabase(), &result);
    if (FAILED(hr))
        return hr;
    // The answer of First() is the answer of the method. Callers need to test for S_OK, since the
    // S_FALSE of a missing row is a success code too.
    return result->First();
}

HRESULT ProxyRepository::ReadCount(const SqlStatement& statement, long long* pCount)
{
    if (pCount == nullptr)
        return E_POINTER;
    *pCount = 0;
    if (GetDatabase() == nullptr)
        return E_POINTER;
    ComPtr<appfw::db::IQueryResult> result;
    HRESULT hr = statement.ExecuteQuery(GetDatabase(), &result);
    if (FAILED(hr))
        return hr;
    hr = result->First();
    if (FAILED(hr))
        return hr;
    // SELECT COUNT(*) yields one row even for an empty table, with the value 0. A result without a
    // row is therefore an error and not a count of zero.
    if (hr == S_FALSE)
        return E_FAIL;
    return result->GetValue(0, pCount);
}

// A query without rows gives an empty list and S_OK, unlike ReadOne, which answers S_FALSE.
// *ppList is written only on success, so a caller must not read it after a failure.
template <class TRecord>
HRESULT ProxyRepository::ReadList(const SqlStatement& statement, IRepositoryDataList** ppList)
{
    if (ppList == nullptr || GetDatabase() == nullptr)
        return E_POINTER;
    ComPtr<appfw::db::IQueryResult> result;
    const HRESULT hr = statement.ExecuteQuery(GetDatabase(), &result);
    if (FAILED(hr))
        return hr;
    return GetDataList<TRecord>(result, ppList);
}

template <class TRecord>
HRESULT ProxyRepository::ReadEach(const SqlStatement& statement, IRepositoryDataReceiver* pReceiver)
{
    if (pReceiver == nullptr || GetDatabase() == nullptr)
        return E_POINTER;
    ComPtr<appfw::db::IQueryResult> result;
    HRESULT hr = statement.ExecuteQuery(GetDatabase(), &result);
    if (FAILED(hr))
        return hr;
    // One reader serves the whole walk: it reads whatever row the result stands on, and Next()
    // moves it on.
    ProxyRowReader reader(result);
    while (result->Next() == S_OK)
    {
        ComPtr<TRecord> record;
        hr = GetData(reader, &record);
        // A record that cannot be read ends the walk with its error, but the receiver has already
        // been given the records before it. If row 3 of 5 fails, it has seen two.
        if (FAILED(hr))
            return hr;
        // Whatever OnData returns is ignored, so the receiver cannot end the walk through it.
        pReceiver->OnData(record);
    }
    return S_OK;
}

template <class TRecord>
HRESULT ProxyRepository::GetDataList(appfw::db::IQueryResult* pResult, IRepositoryDataList** ppList)
{
    // Held in a ComPtr until the end, so a row that fails releases the list and *ppList stays
    // untouched. Detach then hands the reference to the caller.
    ComPtr<IRepositoryDataList> list(new RepositoryDataList());
    ProxyRowReader reader(pResult);
    while (pResult->Next() == S_OK)
    {
        ComPtr<TRecord> record;
        const HRESULT hr = GetData(reader, &record);
        if (FAILED(hr))
            return hr;
        list->InsertAt(-1, record);
    }
    *ppList = list.Detach();
    return S_OK;
}

// Common body of the GetData overloads. The table tells the reader which columns to read, and
// setStatus takes the values that belong to an enum type: it gets the property id and the plain
// integer, and casts to the enum that the record's setter expects. The record reaches *ppOut only
// when every step succeeded; otherwise the ComPtr lets go of the half-filled one.
template <class TRecord, class TSetStatus>
HRESULT ProxyRepository::ReadRecord(ProxyRowReader& reader, RepositoryDataType type, const GUID& iid,
                                    const ProxyTable& table, bool passOverDate, TRecord** ppOut, TSetStatus setStatus)
{
    ComPtr<TRecord> record;
    // The iid must be that of TRecord: the pointer comes back through a void**, so the compiler
    // cannot check that they match.
    HRESULT hr = CreateRepositoryData(type, iid, reinterpret_cast<void**>(&record));
    if (FAILED(hr))
        return hr;
    hr = reader.Read(table, record, passOverDate,
                     [&](int id, int value) { return setStatus(record.Get(), id, value); });
    if (FAILED(hr))
        return hr;
    *ppOut = record.Detach();
    return S_OK;
}

HRESULT ProxyRepository::GetData(ProxyRowReader& reader, IProxyShotData** ppOut)
{
    // A creation date that cannot be read leaves the shot with the zero date.
    return ReadRecord(reader, RepositoryDataType::ProxyShotData, IID_IProxyShotData, ProxyTable::Shot, true, ppOut,
                      [](IProxyShotData* p, int, int value) { return p->SetStatus(static_cast<ShotStatus>(value)); });
}

HRESULT ProxyRepository::GetData(ProxyRowReader& reader, IProxyMetadata** ppOut)
{
    // Metadata has no status field, so a call to the setter would mean a mismatch between table
    // and record and fails the read.
    return ReadRecord(reader, RepositoryDataType::ProxyMetadata, IID_IProxyMetadata, ProxyTable::Metadata, false,
                      ppOut, [](IProxyMetadata*, int, int) { return E_FAIL; });
}

HRESULT ProxyRepository::GetData(ProxyRowReader& reader, IProxyClipData** ppOut)
{
    return ReadRecord(reader, RepositoryDataType::ProxyClipData, IID_IProxyClipData, ProxyTable::Clip, false, ppOut,
                      [](IProxyClipData* p, int, int value) { return p->SetStatus(static_cast<ClipStatus>(value)); });
}

HRESULT ProxyRepository::GetData(ProxyRowReader& reader, IProxyDownloadShotData** ppOut)
{
    // A downloaded shot copies its shot's creation date, which may be the zero date.
    return ReadRecord(reader, RepositoryDataType::ProxyDownloadShotData, IID_IProxyDownloadShotData,
                      ProxyTable::DownloadShot, true, ppOut, [](IProxyDownloadShotData* p, int id, int value) {
                          // This record has two status fields of different enum types, so the
                          // property id decides: TransStatus goes to SetTransStatus, and any other
                          // id is taken as the shot status.
                          if (id == static_cast<int>(ProxyDownloadShotDataProperty::TransStatus))
                              return p->SetTransStatus(static_cast<TranscodeStatus>(value));
                          return p->SetStatus(static_cast<ShotStatus>(value));
                      });
}

// Builds and runs the INSERT, then writes the new row's Id into the caller's record. A clip that
// comes in with Id 0 and is stored as row 7 leaves with Id 7, so the next SetClip with it looks
// for row 7 instead of inserting again.
template <class TRecord>
HRESULT ProxyRepository::Insert(const ProxyTable& table, TRecord* pRecord)
{
    if (pRecord == nullptr || GetDatabase() == nullptr)
        return E_POINTER;
    SqlStatement statement;
    HRESULT hr = table.BuildInsert(pRecord, statement);
    if (FAILED(hr))
        return hr;
    hr = statement.ExecuteNonQuery(GetDatabase());
    if (FAILED(hr))
        return hr;
    long long id = -1;
    // Must directly follow the insert on the same connection, as another insert there would change
    // the value. If this step fails, the row has been written although the method returns an
    // error.
    hr = GetLastInsertID(id);
    if (FAILED(hr))
        return hr;
    pRecord->SetId(id);
    return S_OK;
}

HRESULT ProxyRepository::InsertShotData(IProxyShotData* pShot)
{
    return Insert(ProxyTable::Shot, pShot);
}

HRESULT ProxyRepository::InsertMetadata(IProxyMetadata* pMetadata)
{
    return Insert(ProxyTable::Metadata, pMetadata);
}

// Takes no lock itself, which lets SetClip call it while holding s_upsertMutex.
HRESULT ProxyRepository::InsertClipData(IProxyClipData* pClip)
{
    return Insert(ProxyTable::Clip, pClip);
}

HRESULT ProxyRepository::InsertDownloadShotData(IProxyDownloadShotData* pDownloadShot)
{
    return Insert(ProxyTable::DownloadShot, pDownloadShot);
}

HRESULT ProxyRepository::GetLastInsertID(long long& id)
{
    id = -1;
    if (GetDatabase() == nullptr)
        return E_POINTER;
    ComPtr<appfw::db::IQueryResult> result;
    // SQLite keeps this value per connection, so inserts made by other threads on their own
    // connections do not disturb it. It is 0 when the connection has not inserted anything yet.
    HRESULT hr = GetDatabase()->ExecuteQuery("SELECT last_insert_rowid()", &result);
    if (FAILED(hr))
        return hr;
    hr = result->First();
    if (FAILED(hr))
        return hr;
    // A SELECT without a table gives one row, so a missing row is an error here.
    if (hr == S_FALSE)
        return E_FAIL;
    return result->GetValue(0, &id);
}

HRESULT ProxyRepository::Update(const ProxyTable& table, long long key, IRepositoryData* pRecord,
                                const std::vector<int>& ids)
{
    if (pRecord == nullptr || GetDatabase() == nullptr)
        return E_POINTER;
    SqlStatement statement;
    // The ids are ProxyTable property numbers made by ToIds. The list may be empty: SetClip passes
    // none when it stores a whole record.
    HRESULT hr = table.BuildUpdate(key, pRecord, ids.data(), static_cast<int>(ids.size()), statement);
    if (FAILED(hr))
        return hr;
    hr = statement.ExecuteNonQuery(GetDatabase());
    // Other success codes are folded into S_OK, so that an S_FALSE from the database is not
    // mistaken for the "no row" answer of the read methods.
    return FAILED(hr) ? hr : S_OK;
}

// The template bodies are in this source file, so calls from other source files, such as
// ProxyRepositoryClips.cpp, link only against the instantiations listed here. A call with a
// further record type needs its own line.
template HRESULT ProxyRepository::ReadOne(const SqlStatement&, IProxyShotData**);
template HRESULT ProxyRepository::ReadOne(const SqlStatement&, IProxyMetadata**);
template HRESULT ProxyRepository::ReadOne(const SqlStatement&, IProxyClipData**);
template HRESULT ProxyRepository::ReadOne(const SqlStatement&, IProxyDownloadShotData**);
template HRESULT ProxyRepository::ReadList<IProxyShotData>(const SqlStatement&, IRepositoryDataList**);
template HRESULT ProxyRepository::ReadList<IProxyClipData>(const SqlStatement&, IRepositoryDataList**);
template HRESULT ProxyRepository::ReadList<IProxyDownloadShotData>(const SqlStatement&, IRepositoryDataList**);
// ReadEach is provided for these two record types only; shots and clips are read as lists.
template HRESULT ProxyRepository::ReadEach<IProxyMetadata>(const SqlStatement&, IRepositoryDataReceiver*);
template HRESULT ProxyRepository::ReadEach<IProxyDownloadShotData>(const SqlStatement&, IRepositoryDataReceiver*);

} // namespace Trellick::Model::Repository
