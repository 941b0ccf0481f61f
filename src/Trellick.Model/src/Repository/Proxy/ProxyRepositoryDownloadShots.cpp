/*
 * Reads and stores the rows of table DownloadShot, and walks the metadata and clips that share
 * their ShotID. The readers build a statement and leave it to ReadCount, ReadOne, ReadList or
 * ReadEach, except GetDownloadShotClipPaths, which steps through its result itself.
 * SetDownloadShot looks for the row first and then updates or inserts, under a mutex that SetShot
 * and SetMetadata lock too.
 */
#include "Repository/Proxy/ProxyRepository.h"

#include <string>

#include "Repository/Proxy/QueryText.h"
#include "comptr.h"

namespace Trellick::Model::Repository {

namespace {

// Shared by GetDownloadShot and SetDownloadShot, so both look for a row by the same key: the
// shot's Id, not the row's own.
SqlStatement DownloadShotByShot(long long shotId)
{
    SqlStatement statement("SELECT * FROM DownloadShot WHERE ShotID=");
    statement.AppendInteger(shotId).Append(" LIMIT 1");
    return statement;
}

} // namespace

HRESULT ProxyRepository::GetDownloadShotCount(long long* pCount)
{
    return ReadCount(SqlStatement("SELECT COUNT(*) FROM DownloadShot"), pCount);
}

HRESULT ProxyRepository::GetDownloadShot(long long shotId, IProxyDownloadShotData** ppDownloadShot)
{
    return ReadOne(DownloadShotByShot(shotId), ppDownloadShot);
}

HRESULT ProxyRepository::GetDownloadShots(IRepositoryDataList** ppList)
{
    return GetDownloadShots(nullptr, nullptr, ppList);
}

// The bounds select nothing: every downloaded shot is listed.
HRESULT ProxyRepository::GetDownloadShots(const DateTimeOffset* pFrom, const DateTimeOffset* pTo,
                                          IRepositoryDataList** ppList)
{
    if (ppList == nullptr || GetDatabase() == nullptr)
        return E_POINTER;
    // A bound is refused on other databases, as GetShots does. Without bounds the call works on
    // any of them.
    if ((pFrom != nullptr || pTo != nullptr) && !IsSqlite())
        return E_NOTIMPL;
    return ReadList<IProxyDownloadShotData>(SqlStatement("SELECT * FROM DownloadShot"), ppList);
}

HRESULT ProxyRepository::GetDownloadShots(ShotStatus status, IRepositoryDataList** ppList)
{
    SqlStatement statement("SELECT * FROM DownloadShot WHERE Status = ");
    statement.AppendInteger(static_cast<int>(status));
    return ReadList<IProxyDownloadShotData>(statement, ppList);
}

HRESULT ProxyRepository::GetEachDownloadShot(IRepositoryDataReceiver* pReceiver)
{
    return ReadEach<IProxyDownloadShotData>(SqlStatement("SELECT * FROM DownloadShot"), pReceiver);
}

// The rows of a downloaded shot are found through the ShotID indexes, as
// GetClips and GetMetadata find those of one shot.
HRESULT ProxyRepository::GetEachDownloadShotMetadata(IRepositoryDataReceiver* pReceiver)
{
    // Both tables have columns named Id and ShotID; selecting Metadata.* alone keeps the names in
    // the result unambiguous. A downloaded shot without metadata yields no row.
    return ReadEach<IProxyMetadata>(SqlStatement("SELECT Metadata.* FROM DownloadShot INNER JOIN Metadata ON "
                                                 "Metadata.ShotID = DownloadShot.ShotID "
                                                 "ORDER BY DownloadShot.Id ASC, Metadata.Id ASC"),
                                    pReceiver);
}

HRESULT ProxyRepository::GetDownloadShotClipPaths(IClipPathReceiver* pReceiver)
{
    if (pReceiver == nullptr || GetDatabase() == nullptr)
        return E_POINTER;
    ComPtr<appfw::db::IQueryResult> result;
    // The clips of one downloaded shot come in a row, in cIndex order, with Clip.Id deciding
    // between equal indexes. The loop below reads the columns by position, so 0 and 1 must follow
    // this select list.
    HRESULT hr = SqlStatement("SELECT Clip.ShotID, Clip.AssetPath FROM DownloadShot INNER JOIN Clip ON "
                              "Clip.ShotID = DownloadShot.ShotID "
                              "ORDER BY DownloadShot.Id ASC, Clip.cIndex ASC, Clip.Id ASC")
                     .ExecuteQuery(GetDatabase(), &result);
    if (FAILED(hr))
        return hr;
    std::string assetPath;
    while (result->Next() == S_OK)
    {
        long long shotId = 0;
        hr = result->GetValue(0, &shotId);
        if (FAILED(hr))
            return hr;
        // A clip without a location (NULL) is read as an empty text.
        ReadQueryText([&](char* buffer, int size, int* pLength) { return result->GetValue(1, buffer, size, pLength); },
                      assetPath);
        // The text lives in assetPath, which the next row overwrites, so a receiver that needs the
        // path later must copy it.
        pReceiver->OnClipPath(shotId, assetPath.c_str());
    }
    return S_OK;
}

HRESULT ProxyRepository::SetDownloadShot(IProxyDownloadShotData* pDownloadShot)
{
    if (pDownloadShot == nullptr || GetDatabase() == nullptr)
        return E_POINTER;
    // Held from the look-up to the write; otherwise two callers could both find no row and both
    // insert one. A std::mutex must not be locked again by the same thread, so nothing called
    // below may take it.
    std::lock_guard<std::mutex> lock(s_upsertMutex);
    const long long shotId = pDownloadShot->ShotID();
    // The look-up only tells whether the row is there.
    const HRESULT hr = FindRow(DownloadShotByShot(shotId));
    if (FAILED(hr))
        return hr;
    // No property list is given; ProxyTable::BuildUpdate takes that as all updatable columns.
    if (hr == S_OK)
        return UpdateDownloadShot(shotId, pDownloadShot, nullptr, 0);
    // FindRow succeeded with a code other than S_OK, so there is no row yet.
    return InsertDownloadShotData(pDownloadShot);
}

HRESULT ProxyRepository::UpdateDownloadShot(long long shotId, IProxyDownloadShotData* pDownloadShot,
                                            const ProxyDownloadShotDataProperty* pProperties, int count)
{
    return Update(ProxyTable::DownloadShot, shotId, pDownloadShot, ToIds(pProperties, count));
}

HRESULT ProxyRepository::UpdateDownloadShot(long long shotId, IProxyDownloadShotData* pDownloadShot,
                                            ProxyDownloadShotDataProperty property)
{
    // The address of the parameter serves as a list of one and is valid until the call returns.
    return UpdateDownloadShot(shotId, pDownloadShot, &property, 1);
}

} // namespace Trellick::Model::Repository
