/*
 * Deletes stored shots and the rows that belong to them, each call inside one transaction.
 * DeleteShot either empties the four tables or collects the Ids of a range of days through
 * FindShots and removes those shots one by one through DeleteShotsOf; DeleteData removes rows of
 * one kind for one id. Every path after a successful BeginTransaction ends in Commit or Rollback,
 * and a new early return must do the same or the transaction stays open.
 */
#include "Repository/Proxy/ProxyRepository.h"

#include <cstdio>

#include "appfw/db/IDatabase.h"
#include "comptr.h"

namespace Trellick::Model::Repository {

namespace {

// Commits, or rolls back when the commit fails.
HRESULT Commit(appfw::db::IDatabase* pDatabase)
{
    const HRESULT hr = pDatabase->CommitTransaction();
    if (FAILED(hr))
        pDatabase->RollbackTransaction();
    // Success codes other than S_OK are folded into S_OK. A failed commit keeps its own code, as
    // the result of the rollback is not looked at.
    return FAILED(hr) ? hr : S_OK;
}

// Hands back the failure it was given, so a caller can undo and report in one statement.
HRESULT Rollback(appfw::db::IDatabase* pDatabase, HRESULT hr)
{
    pDatabase->RollbackTransaction();
    return hr;
}

// Takes only the day from the date and puts the given time behind it: 7 March 2020, 15:30 with
// "00:00:00" gives "2020-03-07 00:00:00". A null date takes the fallback.
std::string FormatDay(const DateTimeOffset* pDate, const DateTimeOffset& fallback, const char* time)
{
    const DateTimeOffset& date = pDate != nullptr ? *pDate : fallback;
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %s", date.year, date.month, date.day, time);
    return text;
}

// The Ids of the shots created on the days from the lower to the upper bound.
HRESULT FindShots(appfw::db::IDatabase* pDatabase, const DateTimeOffset* pFrom, const DateTimeOffset* pTo,
                  std::vector<long long>& ids)
{
    const DateTimeOffset lowest{1900, 1, 1, 0, 0, 0, 0};
    const DateTimeOffset highest{9999, 12, 31, 0, 0, 0, 0};
    SqlStatement statement("SELECT * FROM Shot WHERE(CreateDateAndTime BETWEEN ");
    // A missing bound is replaced by a far one, so one BETWEEN serves open and closed ranges. The
    // end times make both bounding days count in full.
    statement.AppendText(FormatDay(pFrom, lowest, "00:00:00"))
        .Append(" AND ")
        .AppendText(FormatDay(pTo, highest, "23:59:59"))
        .Append(");");
    ComPtr<appfw::db::IQueryResult> result;
    HRESULT hr = statement.ExecuteQuery(pDatabase, &result);
    if (FAILED(hr))
        return hr;
    // A failing step is a failure too: the range must be deleted whole or not at all.
    while ((hr = result->Next()) == S_OK)
    {
        long long id = 0;
        hr = result->GetValue("Id", &id);
        if (FAILED(hr))
            return hr;
        ids.push_back(id);
    }
    return FAILED(hr) ? hr : S_OK;
}

// Deletes a shot with its clips, metadata and downloaded-shot row.
HRESULT DeleteShotsOf(appfw::db::IDatabase* pDatabase, long long shotId)
{
    // The Shot row goes last, after the rows that refer to it by ShotID. A failure leaves the
    // earlier deletes done, so the caller must hold a transaction to undo them.
    const char* const statements[] = {
        "DELETE FROM Clip WHERE(ShotID=",
        "DELETE FROM Metadata WHERE(ShotID=",
        "DELETE FROM DownloadShot WHERE(ShotID=",
        "DELETE FROM Shot WHERE(Id=",
    };
    for (const char* text : statements)
    {
        SqlStatement statement(text);
        const HRESULT hr = statement.AppendInteger(shotId).Append(")").ExecuteNonQuery(pDatabase);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace

HRESULT ProxyRepository::DeleteShot(const DateTimeOffset* pFrom, const DateTimeOffset* pTo)
{
    appfw::db::IDatabase* pDatabase = GetDatabase();
    if (pDatabase == nullptr)
        return E_POINTER;
    HRESULT hr = pDatabase->BeginTransaction();
    if (FAILED(hr))
        return hr;

    // Without bounds the tables are emptied, including rows whose shot is not in Shot. The ranged
    // path below reaches only what belongs to a row of Shot.
    if (pFrom == nullptr && pTo == nullptr)
    {
        for (const char* statement :
             {"DELETE FROM Shot", "DELETE FROM Metadata", "DELETE FROM Clip", "DELETE FROM DownloadShot"})
        {
            hr = pDatabase->ExecuteNonQuery(statement, nullptr);
            if (FAILED(hr))
                return Rollback(pDatabase, hr);
        }
        return Commit(pDatabase);
    }

    // The Ids are collected and their result released before anything is deleted.
    std::vector<long long> ids;
    hr = FindShots(pDatabase, pFrom, pTo, ids);
    if (FAILED(hr))
        return Rollback(pDatabase, hr);
    for (const long long id : ids)
    {
        hr = DeleteShotsOf(pDatabase, id);
        if (FAILED(hr))
            return Rollback(pDatabase, hr);
    }
    return Commit(pDatabase);
}

HRESULT ProxyRepository::DeleteData(long long id, RepositoryDataType type)
{
    // The id is the row's own Id for Shot and DownloadShot, but the shot's Id for Metadata and
    // Clip.
    const char* text = nullptr;
    switch (type)
    {
    case RepositoryDataType::ProxyShotData:
        text = "DELETE FROM Shot WHERE(Id=";
        break;
    case RepositoryDataType::ProxyMetadata:
        text = "DELETE FROM Metadata WHERE(ShotID=";
        break;
    case RepositoryDataType::ProxyClipData:
        text = "DELETE FROM Clip WHERE(ShotID=";
        break;
    case RepositoryDataType::ProxyDownloadShotData:
        text = "DELETE FROM DownloadShot WHERE(Id=";
        break;
    default:
        // Other kinds leave before the database is asked for, with a code that FAILED does not
        // catch.
        return S_FALSE;
    }
    appfw::db::IDatabase* pDatabase = GetDatabase();
    if (pDatabase == nullptr)
        return E_POINTER;
    HRESULT hr = pDatabase->BeginTransaction();
    if (FAILED(hr))
        return hr;
    SqlStatement statement(text);
    hr = statement.AppendInteger(id).Append(")").ExecuteNonQuery(pDatabase);
    if (FAILED(hr))
        return Rollback(pDatabase, hr);
    return Commit(pDatabase);
}

} // namespace Trellick::Model::Repository
