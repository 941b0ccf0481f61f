#pragma once

#include "Trellick/Model/Repository/DateTimeOffset.h"
#include "Trellick/Model/Repository/IClipPathReceiver.h"
#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyDownloadShotData.h"
#include "Trellick/Model/Repository/IProxyMetadata.h"
#include "Trellick/Model/Repository/IProxyShotData.h"
#include "Trellick/Model/Repository/IRepository.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "Trellick/Model/Repository/IRepositoryDataReceiver.h"
#include "Trellick/Model/Repository/ProxyClipDataProperty.h"
#include "Trellick/Model/Repository/ProxyDownloadShotDataProperty.h"
#include "Trellick/Model/Repository/ProxyMetadataProperty.h"
#include "Trellick/Model/Repository/ProxyShotDataProperty.h"
#include "Trellick/Model/Repository/ShotDownloadState.h"

namespace Trellick::Model::Repository {

inline constexpr GUID CLSID_ProxyRepository = {0xDEB2D058, 0x06BC, 0x4E9A, {0x91, 0x15, 0xAA, 0xA5, 0x7A, 0xEE, 0xA2, 0xA0}};
inline constexpr GUID IID_IProxyRepository = {0x20209C40, 0xD42C, 0x4CDA, {0xBE, 0xB0, 0x9C, 0x38, 0x4B, 0xC4, 0x1C, 0xA4}};

// The local shot database: shots, their clip metadata, their clips and the
// downloaded shots. A shot id is the Id of a Shot row. Records and lists handed
// out carry one reference for the caller.
struct IProxyRepository : public IRepository
{
    virtual HRESULT GetShotCount(long long* pCount) = 0;
    virtual HRESULT GetShot(long long id, IProxyShotData** ppShot) = 0;
    virtual HRESULT GetShot(const char* name, IProxyShotData** ppShot) = 0;
    virtual HRESULT GetShots(IRepositoryDataList** ppList) = 0;
    virtual HRESULT GetShots(const DateTimeOffset* pFrom, const DateTimeOffset* pTo, IRepositoryDataList** ppList) = 0;
    virtual HRESULT GetShots(ShotStatus status, IRepositoryDataList** ppList) = 0;
    virtual HRESULT SetShot(IProxyShotData* pShot) = 0;
    virtual HRESULT UpdateShot(long long id, IProxyShotData* pShot, const ProxyShotDataProperty* pProperties,
                               int count) = 0;
    virtual HRESULT UpdateShot(long long id, IProxyShotData* pShot, ProxyShotDataProperty property) = 0;
    virtual HRESULT DeleteShot(const DateTimeOffset* pFrom, const DateTimeOffset* pTo) = 0;
    virtual HRESULT DeleteData(long long id, RepositoryDataType type) = 0;
    virtual HRESULT GetMetadata(long long shotId, IProxyMetadata** ppMetadata) = 0;
    virtual HRESULT SetMetadata(long long shotId, IProxyMetadata* pMetadata) = 0;
    virtual HRESULT UpdateMetadata(long long shotId, IProxyMetadata* pMetadata, const ProxyMetadataProperty* pProperties,
                                   int count) = 0;
    virtual HRESULT UpdateMetadata(long long shotId, IProxyMetadata* pMetadata, ProxyMetadataProperty property) = 0;
    virtual HRESULT GetClipCount(long long shotId, long long* pCount) = 0;
    virtual HRESULT GetClip(long long id, IProxyClipData** ppClip) = 0;
    virtual HRESULT GetClip(const char* name, IProxyClipData** ppClip) = 0;
    virtual HRESULT GetClips(long long shotId, IRepositoryDataList** ppList) = 0;
    virtual HRESULT GetClips(ClipStatus status, IRepositoryDataList** ppList) = 0;
    virtual HRESULT SetClip(IProxyClipData* pClip) = 0;
    virtual HRESULT UpdateClip(long long id, IProxyClipData* pClip, const ProxyClipDataProperty* pProperties,
                               int count) = 0;
    virtual HRESULT UpdateClip(long long id, IProxyClipData* pClip, ProxyClipDataProperty property) = 0;
    virtual HRESULT GetDownloadShotCount(long long* pCount) = 0;
    virtual HRESULT GetDownloadShot(long long shotId, IProxyDownloadShotData** ppDownloadShot) = 0;
    virtual HRESULT GetDownloadShots(IRepositoryDataList** ppList) = 0;
    virtual HRESULT GetDownloadShots(const DateTimeOffset* pFrom, const DateTimeOffset* pTo,
                                     IRepositoryDataList** ppList) = 0;
    virtual HRESULT GetDownloadShots(ShotStatus status, IRepositoryDataList** ppList) = 0;
    virtual HRESULT SetDownloadShot(IProxyDownloadShotData* pDownloadShot) = 0;
    virtual HRESULT UpdateDownloadShot(long long shotId, IProxyDownloadShotData* pDownloadShot,
                                       const ProxyDownloadShotDataProperty* pProperties, int count) = 0;
    virtual HRESULT UpdateDownloadShot(long long shotId, IProxyDownloadShotData* pDownloadShot,
                                       ProxyDownloadShotDataProperty property) = 0;
    // Each in one read, handed to the receiver as it is read, one record at a
    // time: every downloaded shot's row (IProxyDownloadShotData records, in
    // the order of GetDownloadShots), and every downloaded shot's metadata
    // rows by downloaded shot (in the order of their rows' Ids), a shot's in
    // the order they were stored (IProxyMetadata records; the first of a shot
    // is the one GetMetadata reads). A failure of the read ends it with its
    // code; the receiver may have been given some records by then.
    virtual HRESULT GetEachDownloadShot(IRepositoryDataReceiver* pReceiver) = 0;
    virtual HRESULT GetEachDownloadShotMetadata(IRepositoryDataReceiver* pReceiver) = 0;
    // The AssetPath of every downloaded shot's clips, by downloaded shot (in
    // the order of their rows' Ids), a shot's by index, handed to the receiver
    // as they are read (no records are made). A failure of the read ends it
    // with its code; the receiver may have been given some clips by then.
    virtual HRESULT GetDownloadShotClipPaths(IClipPathReceiver* pReceiver) = 0;
    // The download state of each named shot, read in one statement for
    // hundreds of names (no records are made): pStates[i] is that of
    // names[i], found false when no Shot row has that name. A failure of a
    // read ends it with its code; the states not read by then are not found.
    virtual HRESULT GetShotDownloadStates(const char* const* names, int count, ShotDownloadState* pStates) = 0;
};

} // namespace Trellick::Model::Repository
