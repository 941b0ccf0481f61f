#pragma once

#include <mutex>
#include <vector>

#include "Repository/Proxy/ProxyRowReader.h"
#include "Repository/Proxy/ProxyTable.h"
#include "Repository/Base/Repository.h"
#include "Repository/Base/SqlStatement.h"
#include "Trellick/Model/Repository/IProxyRepository.h"

namespace Trellick::Model::Repository {

// The local shot database over SQLite: tables Shot, Metadata, Clip and
// DownloadShot. Every value reaches the database as a bound parameter. Each
// calling thread works on its own connection of the database object.
class ProxyRepository : public Repository, public IProxyRepository
{
public:
    ProxyRepository();

    DECLARE_REPOSITORY

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // Shots and metadata.
    HRESULT GetShotCount(long long* pCount) override;
    HRESULT GetShot(long long id, IProxyShotData** ppShot) override;
    HRESULT GetShot(const char* name, IProxyShotData** ppShot) override;
    HRESULT GetShots(IRepositoryDataList** ppList) override;
    HRESULT GetShots(const DateTimeOffset* pFrom, const DateTimeOffset* pTo, IRepositoryDataList** ppList) override;
    HRESULT GetShots(ShotStatus status, IRepositoryDataList** ppList) override;
    HRESULT SetShot(IProxyShotData* pShot) override;
    HRESULT UpdateShot(long long id, IProxyShotData* pShot, const ProxyShotDataProperty* pProperties,
                       int count) override;
    HRESULT UpdateShot(long long id, IProxyShotData* pShot, ProxyShotDataProperty property) override;
    HRESULT GetMetadata(long long shotId, IProxyMetadata** ppMetadata) override;
    HRESULT SetMetadata(long long shotId, IProxyMetadata* pMetadata) override;
    HRESULT UpdateMetadata(long long shotId, IProxyMetadata* pMetadata, const ProxyMetadataProperty* pProperties,
                           int count) override;
    HRESULT UpdateMetadata(long long shotId, IProxyMetadata* pMetadata, ProxyMetadataProperty property) override;

    // Clips.
    HRESULT GetClipCount(long long shotId, long long* pCount) override;
    HRESULT GetClip(long long id, IProxyClipData** ppClip) override;
    HRESULT GetClip(const char* name, IProxyClipData** ppClip) override;
    HRESULT GetClips(long long shotId, IRepositoryDataList** ppList) override;
    HRESULT GetClips(ClipStatus status, IRepositoryDataList** ppList) override;
    HRESULT SetClip(IProxyClipData* pClip) override;
    HRESULT UpdateClip(long long id, IProxyClipData* pClip, const ProxyClipDataProperty* pProperties,
                       int count) override;
    HRESULT UpdateClip(long long id, IProxyClipData* pClip, ProxyClipDataProperty property) override;

    // Downloaded shots.
    HRESULT GetDownloadShotCount(long long* pCount) override;
    HRESULT GetDownloadShot(long long shotId, IProxyDownloadShotData** ppDownloadShot) override;
    HRESULT GetDownloadShots(IRepositoryDataList** ppList) override;
    HRESULT GetDownloadShots(const DateTimeOffset* pFrom, const DateTimeOffset* pTo,
                             IRepositoryDataList** ppList) override;
    HRESULT GetDownloadShots(ShotStatus status, IRepositoryDataList** ppList) override;
    HRESULT SetDownloadShot(IProxyDownloadShotData* pDownloadShot) override;
    HRESULT UpdateDownloadShot(long long shotId, IProxyDownloadShotData* pDownloadShot,
                               const ProxyDownloadShotDataProperty* pProperties, int count) override;
    HRESULT UpdateDownloadShot(long long shotId, IProxyDownloadShotData* pDownloadShot,
                               ProxyDownloadShotDataProperty property) override;
    HRESULT GetEachDownloadShot(IRepositoryDataReceiver* pReceiver) override;
    HRESULT GetEachDownloadShotMetadata(IRepositoryDataReceiver* pReceiver) override;
    HRESULT GetDownloadShotClipPaths(IClipPathReceiver* pReceiver) override;
    HRESULT GetShotDownloadStates(const char* const* names, int count, ShotDownloadState* pStates) override;

    // Deletions.
    HRESULT DeleteShot(const DateTimeOffset* pFrom, const DateTimeOffset* pTo) override;
    HRESULT DeleteData(long long id, RepositoryDataType type) override;

    HRESULT CreateTable(appfw::db::IDatabase* pDatabase);

    // Row readers: a new record filled from the current row of the reader's result.
    HRESULT GetData(ProxyRowReader& reader, IProxyShotData** ppOut);
    HRESULT GetData(ProxyRowReader& reader, IProxyMetadata** ppOut);
    HRESULT GetData(ProxyRowReader& reader, IProxyClipData** ppOut);
    HRESULT GetData(ProxyRowReader& reader, IProxyDownloadShotData** ppOut);
    // Every remaining row of the result as a list of records.
    template <class TRecord>
    HRESULT GetDataList(appfw::db::IQueryResult* pResult, IRepositoryDataList** ppList);

    HRESULT InsertShotData(IProxyShotData* pShot);
    HRESULT InsertMetadata(IProxyMetadata* pMetadata);
    HRESULT InsertClipData(IProxyClipData* pClip);
    HRESULT InsertDownloadShotData(IProxyDownloadShotData* pDownloadShot);
    HRESULT GetLastInsertID(long long& id);

protected:
    HRESULT OnOpen(appfw::db::IDatabase* pDatabase) override;
    HRESULT OnClose() override;
    IRepositoryData* OnCreateRepositoryData(RepositoryDataType type) override;

private:
    // One row into a new record (S_FALSE and null when there is none).
    template <class TRecord>
    HRESULT ReadOne(const SqlStatement& statement, TRecord** ppOut);
    // Whether the statement finds a row (S_OK) or not (S_FALSE), without
    // reading it.
    HRESULT FindRow(const SqlStatement& statement);
    // The first column of the first row as a count.
    HRESULT ReadCount(const SqlStatement& statement, long long* pCount);
    template <class TRecord>
    HRESULT ReadList(const SqlStatement& statement, IRepositoryDataList** ppList);
    // Every row into a record of its own, handed to the receiver and let go
    // before the next row is read.
    template <class TRecord>
    HRESULT ReadEach(const SqlStatement& statement, IRepositoryDataReceiver* pReceiver);
    template <class TRecord, class TSetStatus>
    HRESULT ReadRecord(ProxyRowReader& reader, RepositoryDataType type, const GUID& iid, const ProxyTable& table,
                       bool passOverDate, TRecord** ppOut, TSetStatus setStatus);
    template <class TRecord>
    HRESULT Insert(const ProxyTable& table, TRecord* pRecord);
    HRESULT Update(const ProxyTable& table, long long key, IRepositoryData* pRecord, const std::vector<int>& ids);
    bool IsSqlite();

    template <class TProperty>
    static std::vector<int> ToIds(const TProperty* pProperties, int count)
    {
        std::vector<int> ids;
        for (int i = 0; pProperties != nullptr && i < count; ++i)
            ids.push_back(static_cast<int>(pProperties[i]));
        return ids;
    }

    // Serialises the look-up and write of the insert-or-update operations, so
    // that concurrent writers never insert a row twice.
    static std::mutex s_upsertMutex;
};

} // namespace Trellick::Model::Repository
