/*
 * Reads and stores the rows of tables Shot and Metadata. Single rows, lists and counts are read by
 * building a statement and passing it to ReadOne, ReadList or ReadCount, while
 * GetShotDownloadStates runs its own batched queries to answer for many names at once. SetShot and
 * SetMetadata look for the row and then update or insert, holding s_upsertMutex throughout so that
 * the answer of the look-up still holds at the write. The Update methods pass on the table, the
 * key of the row and the properties to write.
 */
#include "Repository/Proxy/ProxyRepository.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "Repository/Proxy/QueryText.h"
#include "comptr.h"

namespace Trellick::Model::Repository {

namespace {

// Names bound to one statement of GetShotDownloadStates, well under SQLite's
// limit of bound values.
constexpr int kNamesPerStatement = 500;

// Used by both GetShot and SetShot, so the look-up before a write finds the same row that a read
// returns.
SqlStatement ShotById(long long id)
{
    SqlStatement statement("SELECT * FROM Shot WHERE Id=");
    statement.AppendInteger(id).Append(" LIMIT 1");
    return statement;
}

// Keyed by ShotID and not by the row's own Id, which callers do not have to know.
SqlStatement MetadataByShot(long long shotId)
{
    SqlStatement statement("SELECT * FROM Metadata WHERE ShotID=");
    statement.AppendInteger(shotId).Append(" LIMIT 1");
    return statement;
}

} // namespace

HRESULT ProxyRepository::GetShotCount(long long* pCount)
{
    return ReadCount(SqlStatement("SELECT COUNT(*) FROM Shot"), pCount);
}

HRESULT ProxyRepository::GetShot(long long id, IProxyShotData** ppShot)
{
    return ReadOne(ShotById(id), ppShot);
}

HRESULT ProxyRepository::GetShotDownloadStates(const char* const* names, int count, ShotDownloadState* pStates)
{
    if (count < 0)
        return E_INVALIDARG;
    // With a count of 0 both arrays may be null, but a database is still needed.
    if ((count > 0 && (names == nullptr || pStates == nullptr)) || GetDatabase() == nullptr)
        return E_POINTER;
    // The positions of each name; a name may be asked for more than once.
    std::unordered_map<std::string, std::vector<int>> positions;
    for (int i = 0; i < count; ++i)
    {
        if (names[i] == nullptr)
            return E_POINTER;
        // Cleared before any query, so a name without a row keeps this empty state. A null name
        // further on ends the call with the earlier states already cleared.
        pStates[i] = ShotDownloadState{};
        positions[names[i]].push_back(i);
    }
    std::string name;
    // The iterator moves on inside the batch loop, not here. With 1200 different names the
    // statements hold 500, 500 and 200 of them. A name repeated by the caller is a single key of
    // the map, so it is bound once and belongs to one batch only.
    for (auto next = positions.begin(); next != positions.end();)
    {
        SqlStatement statement("SELECT Name, Status, SuspendFlag FROM Shot WHERE Name IN (");
        for (int n = 0; next != positions.end() && n < kNamesPerStatement; ++next, ++n)
            (n == 0 ? statement : statement.Append(",")).AppendText(next->first);
        // The order matters when several shots share a name: the row with the lowest Id comes
        // first and is the one kept below.
        statement.Append(") ORDER BY Id ASC");
        ComPtr<appfw::db::IQueryResult> result;
        HRESULT hr = statement.ExecuteQuery(GetDatabase(), &result);
        if (FAILED(hr))
            return hr;
        while (result->Next() == S_OK)
        {
            int status = 0;
            int suspended = 0;
            hr = ReadQueryText([&](char* buffer, int size, int* pLength) { return result->GetValue(0, buffer, size, pLength); },
                               name);
            if (SUCCEEDED(hr))
                hr = result->GetValue(1, &status);
            if (SUCCEEDED(hr))
                hr = result->GetValue(2, &suspended);
            // A failure ends the whole call, and states filled from earlier rows stay as they are.
            if (FAILED(hr))
                return hr;
            const auto found = positions.find(name);
            // Rows are matched to the request by exact text; one whose name is not a key of the
            // map is passed over.
            if (found == positions.end())
                continue;
            // The first row of a name, as GetShot reads it.
            for (int i : found->second)
            {
                if (!pStates[i].found)
                    pStates[i] = ShotDownloadState{true, static_cast<ShotStatus>(status), suspended != 0};
            }
        }
    }
    return S_OK;
}

HRESULT ProxyRepository::GetShot(const char* name, IProxyShotData** ppShot)
{
    if (name == nullptr || ppShot == nullptr)
        return E_POINTER;
    // An empty name is refused with its own code, apart from the null pointers above.
    if (*name == '\0')
        return E_INVALIDARG;
    SqlStatement statement("SELECT * FROM Shot WHERE Name=");
    statement.AppendText(name).Append(" LIMIT 1");
    return ReadOne(statement, ppShot);
}

HRESULT ProxyRepository::GetShots(IRepositoryDataList** ppList)
{
    return GetShots(nullptr, nullptr, ppList);
}

HRESULT ProxyRepository::GetShots(const DateTimeOffset* pFrom, const DateTimeOffset* pTo, IRepositoryDataList** ppList)
{
    if (ppList == nullptr || GetDatabase() == nullptr)
        return E_POINTER;
    SqlStatement statement("SELECT * FROM Shot");
    // Without bounds the WHERE is left out and the call works on any database. datetime() is a
    // function of SQLite, hence the check. One bound alone is enough: with only pTo given, the
    // range starts at 1971-01-01 00:00:00. Unlike the ranged DeleteShot, the time of day in a
    // bound counts here.
    if (pFrom != nullptr || pTo != nullptr)
    {
        if (!IsSqlite())
            return E_NOTIMPL;
        const DateTimeOffset lowest{1971, 1, 1, 0, 0, 0, 0};
        const DateTimeOffset highest{3000, 12, 31, 23, 59, 59, 0};
        statement.Append(" WHERE CreateDateAndTime BETWEEN datetime(")
            .AppendText(ProxyTable::FormatDate(pFrom != nullptr ? *pFrom : lowest))
            .Append(") AND datetime(")
            .AppendText(ProxyTable::FormatDate(pTo != nullptr ? *pTo : highest))
            .Append(")");
    }
    return ReadList<IProxyShotData>(statement, ppList);
}

HRESULT ProxyRepository::GetShots(ShotStatus status, IRepositoryDataList** ppList)
{
    SqlStatement statement("SELECT * FROM Shot WHERE Status = ");
    statement.AppendInteger(static_cast<int>(status));
    return ReadList<IProxyShotData>(statement, ppList);
}

HRESULT ProxyRepository::SetShot(IProxyShotData* pShot)
{
    if (pShot == nullptr || GetDatabase() == nullptr)
        return E_POINTER;
    // Keeps another caller from inserting the same shot between the look-up and the write. The
    // mutex is not recursive, so the insert and update called below must not lock it.
    std::lock_guard<std::mutex> lock(s_upsertMutex);
    const long long id = pShot->Id();
    // Row Ids start at 1: a record that was never stored needs no look-up.
    if (id < 1)
        return InsertShotData(pShot);
    // The look-up only tells whether the row is there.
    const HRESULT hr = FindRow(ShotById(id));
    if (FAILED(hr))
        return hr;
    if (hr == S_OK)
        return UpdateShot(id, pShot, nullptr, 0);
    return InsertShotData(pShot);
}

HRESULT ProxyRepository::UpdateShot(long long id, IProxyShotData* pShot, const ProxyShotDataProperty* pProperties,
                                    int count)
{
    // The id argument picks the row, whatever Id the record holds.
    return Update(ProxyTable::Shot, id, pShot, ToIds(pProperties, count));
}

HRESULT ProxyRepository::UpdateShot(long long id, IProxyShotData* pShot, ProxyShotDataProperty property)
{
    return UpdateShot(id, pShot, &property, 1);
}

HRESULT ProxyRepository::GetMetadata(long long shotId, IProxyMetadata** ppMetadata)
{
    return ReadOne(MetadataByShot(shotId), ppMetadata);
}

HRESULT ProxyRepository::SetMetadata(long long shotId, IProxyMetadata* pMetadata)
{
    if (pMetadata == nullptr || GetDatabase() == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(s_upsertMutex);
    const HRESULT hr = FindRow(MetadataByShot(shotId));
    if (FAILED(hr))
        return hr;
    // As in SetShot, no property list stands for all updatable columns.
    if (hr == S_OK)
        return UpdateMetadata(shotId, pMetadata, nullptr, 0);
    // Only the record is passed on, so it must already carry the shot's Id in its ShotID property;
    // the shotId argument served the look-up alone.
    return InsertMetadata(pMetadata);
}

HRESULT ProxyRepository::UpdateMetadata(long long shotId, IProxyMetadata* pMetadata,
                                        const ProxyMetadataProperty* pProperties, int count)
{
    return Update(ProxyTable::Metadata, shotId, pMetadata, ToIds(pProperties, count));
}

HRESULT ProxyRepository::UpdateMetadata(long long shotId, IProxyMetadata* pMetadata, ProxyMetadataProperty property)
{
    return UpdateMetadata(shotId, pMetadata, &property, 1);
}

} // namespace Trellick::Model::Repository
