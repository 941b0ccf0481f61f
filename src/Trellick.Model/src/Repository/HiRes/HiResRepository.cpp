/*
 * Sets up the hi-res tables when the repository is opened and creates the four kinds of hi-res
 * record on request. The tables form a tree: a Media row owns Shot rows, and a Shot row owns
 * Metadata and Clip rows. OnOpen passes the database to CreateTable, which runs the statements in
 * array order and stops at the first failure. The record objects are created separately and are
 * not filled from the tables here.
 */
#include "Repository/HiRes/HiResRepository.h"

#include "Repository/HiRes/HiResMediaData.h"
#include "Repository/HiRes/HiResShotData.h"
#include "Repository/HiRes/HiResMetadata.h"
#include "Repository/HiRes/HiResClipData.h"
#include "appfw/db/IDatabase.h"

namespace Trellick::Model::Repository {

namespace {

// Five statements, with each parent table listed before the tables that refer to it. Deleting a
// Media row is meant to cascade to its shots and from there to their metadata and clips; SQLite
// does this only on connections where foreign key enforcement is switched on. With enforcement on,
// an insert also has to name an existing parent. A changed column list has no effect on a database
// that already has the table, because of IF NOT EXISTS.
const char* const CreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS Management(Name\t\tNVARCHAR(64)\tDEFAULT '',"
    "Version\tNVARCHAR(32)\tDEFAULT '')",
    "CREATE TABLE IF NOT EXISTS Media(Id\t\t\t\t\t\tINTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "Name\t\t\t\t\tNVARCHAR(260)\tDEFAULT '',DownloadDirectoryPath\tNVARCHAR(260)\tDEFAULT '',"
    "CreateDateAndTime\t\tDATETIME\t\tDEFAULT (DATETIME('now', 'localtime')),"
    "PlayListFilePath\t\tNVARCHAR(260)\tDEFAULT '')",
    "CREATE TABLE IF NOT EXISTS Shot(Id\t\t\t\t\tINTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "MediaID\t \t\tBIGINT DEFAULT 0,ProxyShotID\t\tBIGINT DEFAULT 0,"
    "CreateDateAndTime\tDATETIME\t\tDEFAULT (DATETIME('now', 'localtime')),"
    "Duration\t\t\tBIGINT\t\t\tDEFAULT 0,OffsetInProxyShot\tBIGINT\t\t\tDEFAULT 0,"
    "EditUnitVal\t\tINTEGER\t\t\tDEFAULT\t0,EditUnitScale\t\tINTEGER\t\t\tDEFAULT 0,"
    "GlobalClipID\t\tNVARCHAR(260)\tDEFAULT '',GlobalShotID\t\tNVARCHAR(260)\tDEFAULT '',"
    "VideoCodec\t\t\tNVARCHAR(32)\tDEFAULT '',VideoBitrate\t\tINTEGER\t\t\tDEFAULT 0,"
    "FrameRateVal\t\tINTEGER\t\t\tDEFAULT 0,FrameRateScale\t\tINTEGER\t\t\tDEFAULT 0,"
    "DropFrameFlag\t\tTINYINT\t\t\tDEFAULT 0,Width\t\t\t\tINTEGER\t\t\tDEFAULT 0,Height\t\t\t\tINTEGER\t\t\tDEFAULT 0,"
    "AspectRatio\t\tNVARCHAR(16)\tDEFAULT '',ScanningMethod\t\tTINYINT\t\t\tDEFAULT '',"
    "AudioCodec\t\t\tNVARCHAR(16)\tDEFAULT '',BitPerSample\t\tINTEGER\t\t\tDEFAULT 0,"
    "SamplingRate\t\tINTEGER\t\t\tDEFAULT 0,Channels\t\t\tTINYINT\t\t\tDEFAULT 0,"
    "CONSTRAINT fk_MediaID FOREIGN KEY (MediaID)REFERENCES Media(Id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS Metadata(Id\t\t\t\t\tINTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "ShotID\t\t\t\tBIGINT DEFAULT 0,UserClipName\t\tNVARCHAR(260)\tDEFAULT '',"
    "Author\t\t\t\tNVARCHAR(64)\tDEFAULT '',DevManufacturer\tNVARCHAR(32)\tDEFAULT '',"
    "DevSerialNo\t\tNVARCHAR(32)\tDEFAULT '',DevModelName\t\tNVARCHAR(32)\tDEFAULT '',"
    "Memo\t\t\t\tNVARCHAR(260)\tDEFAULT '',Altitude\t\t\tNVARCHAR(16)\tDEFAULT '',"
    "Longitude\t\t\tNVARCHAR(16)\tDEFAULT '',Latitude\t\t\tNVARCHAR(16)\tDEFAULT '',"
    "LocationSource\t\tNVARCHAR(16)\tDEFAULT '',PlaceName\t\t\tNVARCHAR(160)\tDEFAULT '',"
    "CONSTRAINT fk_ShotID FOREIGN KEY (ShotID)REFERENCES Shot(Id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS Clip(Id\t\t\t\tINTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "ShotID\t\t\tBIGINT\t\t\tDEFAULT 0,cIndex\t\t\tSMALLINT\t\tDEFAULT 0,ClipName\t\tNVARCHAR(128)\tDEFAULT '',"
    "OffsetInShot\tBIGINT\t\t\tDEFAULT 0,Duration\t\tBIGINT\t\t\tDEFAULT 0,"
    "AssetPath\t\tNVARCHAR(260)\tDEFAULT '',AssetPathType\tTINYINT\t\t\tDEFAULT 0,"
    "CONSTRAINT fk_ShotID FOREIGN KEY (ShotID)REFERENCES Shot(Id) ON DELETE CASCADE)",
};

} // namespace

HiResRepository::HiResRepository() : Repository("HiResRepository", RepositoryType::HiRes) {}

HRESULT HiResRepository::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    // Only this interface is answered here; other ids go on to the base class. The cast matters
    // because the result leaves as a void pointer and must already point at the IHiResRepository
    // part.
    if (iid == IID_IHiResRepository)
        return GetInterface(static_cast<IHiResRepository*>(this), ppOut);
    return Repository::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT HiResRepository::CreateTable(appfw::db::IDatabase* pDatabase)
{
    for (const char* statement : CreateStatements)
    {
        const HRESULT hr = pDatabase->ExecuteNonQuery(statement, nullptr);
        // Later statements are skipped after a failure, so the caller may be left with the first
        // few tables only; a repeated call passes over those and tries the rest.
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT HiResRepository::OnOpen(appfw::db::IDatabase* pDatabase)
{
    return CreateTable(pDatabase);
}

HRESULT HiResRepository::OnClose()
{
    // Nothing to release, as OnOpen keeps no pointer to the database.
    return S_OK;
}

IRepositoryData* HiResRepository::OnCreateRepositoryData(RepositoryDataType type)
{
    switch (type)
    {
    case RepositoryDataType::HiResMediaData:
        // The new object is handed out as a raw pointer and no reference to it is kept here. Each
        // case goes through the record's own interface to reach IRepositoryData.
        return static_cast<IHiResMediaData*>(new HiResMediaData());
    case RepositoryDataType::HiResShotData:
        return static_cast<IHiResShotData*>(new HiResShotData());
    case RepositoryDataType::HiResMetadata:
        return static_cast<IHiResMetadata*>(new HiResMetadata());
    case RepositoryDataType::HiResClipData:
        return static_cast<IHiResClipData*>(new HiResClipData());
    // A type from another repository gives null and not an error code. A new hi-res record type
    // needs its own case above.
    default:
        return nullptr;
    }
}

} // namespace Trellick::Model::Repository
