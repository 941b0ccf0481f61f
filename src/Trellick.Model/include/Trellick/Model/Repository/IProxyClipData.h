/*
 * Declares the record through which one clip row is read and changed, as getter and setter pairs
 * over IRepositoryData. IProxyRepository hands such records out from GetClip and takes them back
 * in SetClip and UpdateClip, where a property list names the fields concerned.
 */
#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"
#include "Trellick/Model/Repository/ClipStatus.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_IProxyClipData = {0xF22BDE4D, 0x85C4, 0x4D10, {0x8B, 0x5D, 0x8F, 0xAC, 0xBA, 0x3F, 0xA0, 0xEC}};

// Typed access to a record of one row of table Clip: a clip of a shot. Text getters point into the record.
struct IProxyClipData : public IRepositoryData
{
    virtual long long Id() = 0;
    virtual HRESULT SetId(long long value) = 0;
    // The Id of the Shot row that the clip belongs to, which is what GetClips and GetClipCount
    // take; it is not the clip's own Id.
    virtual long long ShotID() = 0;
    virtual HRESULT SetShotID(long long value) = 0;
    virtual const char* Name() = 0;
    virtual HRESULT SetName(const char* value) = 0;
    // GetDownloadShotClipPaths hands out a shot's clips in the order of this number.
    virtual int Index() = 0;
    virtual HRESULT SetIndex(int value) = 0;
    virtual const char* ClipName() = 0;
    virtual HRESULT SetClipName(const char* value) = 0;
    virtual const char* GlobalClipID() = 0;
    virtual HRESULT SetGlobalClipID(const char* value) = 0;
    virtual const char* NextGlobalClipID() = 0;
    virtual HRESULT SetNextGlobalClipID(const char* value) = 0;
    virtual long long OffsetInShot() = 0;
    virtual HRESULT SetOffsetInShot(long long value) = 0;
    virtual long long Duration() = 0;
    virtual HRESULT SetDuration(long long value) = 0;
    virtual ClipStatus Status() = 0;
    virtual HRESULT SetStatus(ClipStatus value) = 0;
    virtual long long ContentSize() = 0;
    virtual HRESULT SetContentSize(long long value) = 0;
    virtual long long DownloadSize() = 0;
    virtual HRESULT SetDownloadSize(long long value) = 0;
    // May be empty, as for a clip that has no location yet.
    virtual const char* AssetPath() = 0;
    virtual HRESULT SetAssetPath(const char* value) = 0;
};

} // namespace Trellick::Model::Repository
