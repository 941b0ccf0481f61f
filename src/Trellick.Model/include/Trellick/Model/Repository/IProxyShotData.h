/*
 * Declares the record for one listed shot: its identity, format, download status and location.
 * IProxyRepository returns it from GetShot, by id or by name, and takes it back in SetShot and
 * UpdateShot. The row's Id is the key that ties clips, metadata and downloaded shots to it.
 */
#pragma once

#include "Trellick/Model/Repository/DateTimeOffset.h"
#include "Trellick/Model/Repository/IRepositoryData.h"
#include "Trellick/Model/Repository/ShotStatus.h"

namespace Trellick::Model::Repository {

// An interface id stands for one fixed method layout. Inserting or reordering methods below moves
// the vtable slots, and a caller built against the former layout would then reach the wrong
// method.
inline constexpr GUID IID_IProxyShotData = {0xFCF57644, 0xF56B, 0x4C6E, {0x88, 0x25, 0xE2, 0x84, 0x3D, 0x32, 0xCC, 0x9E}};

// Typed access to a record of one row of table Shot: a shot that the service lists. Text getters point into the record.
struct IProxyShotData : public IRepositoryData
{
    virtual long long Id() = 0;
    virtual HRESULT SetId(long long value) = 0;
    // GetShot and GetShotDownloadStates can look a shot up by this text instead of its Id.
    virtual const char* Name() = 0;
    virtual HRESULT SetName(const char* value) = 0;
    // Returned by value, so unlike the text getters the result stays valid after the record is
    // gone. All fields zero means that there is no date.
    virtual DateTimeOffset CreateDateAndTime() = 0;
    virtual HRESULT SetCreateDateAndTime(const DateTimeOffset& value) = 0;
    virtual long long Duration() = 0;
    virtual HRESULT SetDuration(long long value) = 0;
    virtual bool Published() = 0;
    virtual HRESULT SetPublished(bool value) = 0;
    virtual int EditUnitVal() = 0;
    virtual HRESULT SetEditUnitVal(int value) = 0;
    virtual int EditUnitScale() = 0;
    virtual HRESULT SetEditUnitScale(int value) = 0;
    virtual const char* GlobalClipID() = 0;
    virtual HRESULT SetGlobalClipID(const char* value) = 0;
    virtual const char* GlobalShotID() = 0;
    virtual HRESULT SetGlobalShotID(const char* value) = 0;
    virtual const char* Category() = 0;
    virtual HRESULT SetCategory(const char* value) = 0;
    virtual const char* Format() = 0;
    virtual HRESULT SetFormat(const char* value) = 0;
    virtual const char* VideoCodec() = 0;
    virtual HRESULT SetVideoCodec(const char* value) = 0;
    virtual int VideoBitrate() = 0;
    virtual HRESULT SetVideoBitrate(int value) = 0;
    // Value and scale together express the rate, so read and change them as a pair.
    virtual int FrameRateVal() = 0;
    virtual HRESULT SetFrameRateVal(int value) = 0;
    virtual int FrameRateScale() = 0;
    virtual HRESULT SetFrameRateScale(int value) = 0;
    virtual int FrameRatePerFrame() = 0;
    virtual HRESULT SetFrameRatePerFrame(int value) = 0;
    virtual bool DropFrameFlag() = 0;
    virtual HRESULT SetDropFrameFlag(bool value) = 0;
    virtual int Width() = 0;
    virtual HRESULT SetWidth(int value) = 0;
    virtual int Height() = 0;
    virtual HRESULT SetHeight(int value) = 0;
    virtual const char* AspectRatio() = 0;
    virtual HRESULT SetAspectRatio(const char* value) = 0;
    virtual bool OnScreenTimecode() = 0;
    virtual HRESULT SetOnScreenTimecode(bool value) = 0;
    virtual const char* AudioCodec() = 0;
    virtual HRESULT SetAudioCodec(const char* value) = 0;
    virtual int AudioBitrate() = 0;
    virtual HRESULT SetAudioBitrate(int value) = 0;
    virtual int SamplingRate() = 0;
    virtual HRESULT SetSamplingRate(int value) = 0;
    virtual int Channels() = 0;
    virtual HRESULT SetChannels(int value) = 0;
    // GetShots has an overload that selects shots by this status.
    virtual ShotStatus Status() = 0;
    virtual HRESULT SetStatus(ShotStatus value) = 0;
    virtual const char* AssetPath() = 0;
    virtual HRESULT SetAssetPath(const char* value) = 0;
    // Kept apart from Status, so a shot's suspension can be set or cleared without overwriting the
    // status value.
    virtual bool SuspendFlag() = 0;
    virtual HRESULT SetSuspendFlag(bool value) = 0;
};

} // namespace Trellick::Model::Repository
