/*
 * Sets up the download tables when the repository is opened and creates empty DownloadData records
 * on request. OnOpen hands the database to CreateTable, which runs the fixed statements one after
 * another; the result of opening is the result of that run. The data calls answer E_NOTIMPL.
 */
#include "Repository/Downloader/DownloaderRepository.h"

#include "Repository/Downloader/DownloadData.h"
#include "appfw/db/IDatabase.h"

namespace Trellick::Model::Repository {

namespace {

// Neighbouring literals join into one string, so only the comma after a closing parenthesis ends a
// statement; this array holds two. IF NOT EXISTS lets them run on every open, but it also means
// that a column added here does not reach a table that already exists.
const char* const CreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS Management(Name\t\tNVARCHAR(64)\tDEFAULT '',"
    "Version\tNVARCHAR(32)\tDEFAULT '')",
    "CREATE TABLE IF NOT EXISTS Downloaddata(Id\t\t\t\t\t\tINTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "ShotID\t\t\t\t\tNVARCHAR(260)\tDEFAULT '',Name\t\t\t\t\tNVARCHAR(260)\tDEFAULT '',"
    "GlobalClipID\t\t\tNVARCHAR(260)\tDEFAULT '',"
    "CreateDateAndTime\t\tDATETIME\t\tDEFAULT (DATETIME('now', 'localtime')),"
    "Duration\t\t\t\tINTEGER\t\t\tDEFAULT 0,InTimeSec\t\t\t\tINTEGER\t\t\tDEFAULT 0,"
    "StartTime\t\t\t\tNVARCHAR(260)\tDEFAULT '',EndTime\t\t\t\tNVARCHAR(260)\tDEFAULT '',"
    "DownloadDirectoryPath\tNVARCHAR(260)\tDEFAULT '',DLStatus\t\t\t\tINTEGER\t\t\tDEFAULT 0)",
};

} // namespace

DownloaderRepository::DownloaderRepository() : Repository("DownloaderRepository", RepositoryType::Downloader) {}

HRESULT DownloaderRepository::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    // The cast selects the IDownloaderRepository part of the object, whose address can differ from
    // that of the Repository part.
    if (iid == IID_IDownloaderRepository)
        return GetInterface(static_cast<IDownloaderRepository*>(this), ppOut);
    return Repository::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT DownloaderRepository::CreateTable(appfw::db::IDatabase* pDatabase)
{
    for (const char* statement : CreateStatements)
    {
        const HRESULT hr = pDatabase->ExecuteNonQuery(statement, nullptr);
        // The first failure ends the run and becomes the result; tables created by earlier
        // statements are not dropped here.
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT DownloaderRepository::OnOpen(appfw::db::IDatabase* pDatabase)
{
    return CreateTable(pDatabase);
}

HRESULT DownloaderRepository::OnClose()
{
    return S_OK;
}

IRepositoryData* DownloaderRepository::OnCreateRepositoryData(RepositoryDataType type)
{
    switch (type)
    {
    case RepositoryDataType::DownloadData:
        return static_cast<IDownloadData*>(new DownloadData());
    // Other record types give null, so a caller has to check the result.
    default:
        return nullptr;
    }
}

// Like the data calls below, this returns without touching its arguments; a caller must go by the
// HRESULT and not read the output pointer.
HRESULT DownloaderRepository::GetAllData(IRepositoryDataList** /*ppOut*/)
{
    return E_NOTIMPL;
}

HRESULT DownloaderRepository::GetMedias(const char* /*name*/, IRepositoryDataList** /*ppOut*/)
{
    return E_NOTIMPL;
}

HRESULT DownloaderRepository::GetMedias(long long /*id*/, IRepositoryDataList** /*ppOut*/)
{
    return E_NOTIMPL;
}

HRESULT DownloaderRepository::GetMedia(const char* /*first*/, const char* /*second*/, const char* /*third*/,
                                       IRepositoryData** /*ppOut*/)
{
    return E_NOTIMPL;
}

HRESULT DownloaderRepository::GetMedia(const char* /*name*/, IRepositoryData** /*ppOut*/)
{
    return E_NOTIMPL;
}

HRESULT DownloaderRepository::SetMedia(IRepositoryData* /*pData*/)
{
    return E_NOTIMPL;
}

HRESULT DownloaderRepository::UpdateMedia(long long /*id*/, IRepositoryData* /*pData*/)
{
    return E_NOTIMPL;
}

HRESULT DownloaderRepository::DeleteMedia(long long /*id*/)
{
    return E_NOTIMPL;
}

HRESULT DownloaderRepository::DeleteAllData()
{
    return E_NOTIMPL;
}

} // namespace Trellick::Model::Repository
