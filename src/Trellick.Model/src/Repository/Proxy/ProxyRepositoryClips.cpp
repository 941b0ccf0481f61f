/*
 * Reads, counts and stores the rows of table Clip. The queries are put together as SqlStatement
 * objects and run by the shared ReadOne, ReadList and ReadCount, while writes go through Insert
 * and Update with ProxyTable::Clip. SetClip chooses between the two under the upsert mutex;
 * calling UpdateClip directly takes no lock.
 */
#include "Repository/Proxy/ProxyRepository.h"

#include "comptr.h"

namespace Trellick::Model::Repository {

namespace {

SqlStatement ClipById(long long id)
{
    SqlStatement statement("SELECT * FROM Clip WHERE Id=");
    statement.AppendInteger(id).Append(" LIMIT 1");
    return statement;
}

} // namespace

HRESULT ProxyRepository::GetClipCount(long long shotId, long long* pCount)
{
    // A shot without clips, or an unknown shotId, counts as 0 with S_OK.
    SqlStatement statement("SELECT COUNT(*) FROM Clip WHERE ShotID=");
    statement.AppendInteger(shotId);
    return ReadCount(statement, pCount);
}

HRESULT ProxyRepository::GetClip(long long id, IProxyClipData** ppClip)
{
    return ReadOne(ClipById(id), ppClip);
}

HRESULT ProxyRepository::GetClip(const char* name, IProxyClipData** ppClip)
{
    if (name == nullptr || ppClip == nullptr)
        return E_POINTER;
    // Returns before ReadOne has cleared *ppClip, so the caller's pointer keeps its old value.
    if (*name == '\0')
        return E_INVALIDARG;
    SqlStatement statement("SELECT * FROM Clip WHERE Name=");
    statement.AppendText(name).Append(" LIMIT 1");
    return ReadOne(statement, ppClip);
}

HRESULT ProxyRepository::GetClips(long long shotId, IRepositoryDataList** ppList)
{
    SqlStatement statement("SELECT * FROM Clip WHERE ShotID = ");
    statement.AppendInteger(shotId).Append(" ORDER BY cIndex ASC");
    return ReadList<IProxyClipData>(statement, ppList);
}

HRESULT ProxyRepository::GetClips(ClipStatus status, IRepositoryDataList** ppList)
{
    SqlStatement statement("SELECT * FROM Clip WHERE Status=");
    // Table Clip has no index on Status, so this reads the whole table.
    statement.AppendInteger(static_cast<int>(status)).Append(" ORDER BY Id ASC");
    return ReadList<IProxyClipData>(statement, ppList);
}

HRESULT ProxyRepository::SetClip(IProxyClipData* pClip)
{
    if (pClip == nullptr || GetDatabase() == nullptr)
        return E_POINTER;
    // Held until return, so no other SetClip can insert between look-up and write.
    std::lock_guard<std::mutex> lock(s_upsertMutex);
    const long long id = pClip->Id();
    // Row Ids start at 1: a record that was never stored needs no look-up.
    if (id < 1)
        return InsertClipData(pClip);
    // The look-up only tells whether the row is there.
    const HRESULT hr = FindRow(ClipById(id));
    if (FAILED(hr))
        return hr;
    if (hr == S_OK)
        return UpdateClip(id, pClip, nullptr, 0);
    // Reached on S_FALSE: the record carries an Id whose row is gone.
    return InsertClipData(pClip);
}

HRESULT ProxyRepository::UpdateClip(long long id, IProxyClipData* pClip, const ProxyClipDataProperty* pProperties,
                                    int count)
{
    return Update(ProxyTable::Clip, id, pClip, ToIds(pProperties, count));
}

HRESULT ProxyRepository::UpdateClip(long long id, IProxyClipData* pClip, ProxyClipDataProperty property)
{
    // The address of a parameter is enough, as ToIds copies the value.
    return UpdateClip(id, pClip, &property, 1);
}

} // namespace Trellick::Model::Repository
