/*
 * Declares the record that carries the descriptive data of a shot's clip: codec, timing, audio,
 * device, place and production notes. Callers get it from IProxyRepository by shot id and hand it
 * back to SetMetadata or UpdateMetadata, the latter with the properties concerned. Text getters
 * lend pointers into the record, so a caller that needs a text for longer than it holds the record
 * has to copy it.
 */
#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_IProxyMetadata = {0xF9ECE2D3, 0xD245, 0x4399, {0xA9, 0x1B, 0x64, 0xBD, 0x90, 0x02, 0xED, 0x94}};

// Typed access to a record of one row of table Metadata: the clip metadata of a shot. Text getters point into the record.
struct IProxyMetadata : public IRepositoryData
{
    virtual long long Id() = 0;
    virtual HRESULT SetId(long long value) = 0;
    // The repository's metadata calls take this id, not the row's own Id. A shot can have more
    // than one metadata row; GetMetadata then reads the one stored first.
    virtual long long ShotID() = 0;
    virtual HRESULT SetShotID(long long value) = 0;
    // A text, whereas the shot record keeps its creation date as a DateTimeOffset: the two cannot
    // be compared without parsing.
    virtual const char* CreateDate() = 0;
    virtual HRESULT SetCreateDate(const char* value) = 0;
    virtual const char* Media() = 0;
    virtual HRESULT SetMedia(const char* value) = 0;
    virtual const char* Author() = 0;
    virtual HRESULT SetAuthor(const char* value) = 0;
    virtual const char* ClipName() = 0;
    virtual HRESULT SetClipName(const char* value) = 0;
    virtual const char* UserClipName() = 0;
    virtual HRESULT SetUserClipName(const char* value) = 0;
    // Also a text, while the shot and clip records hold their Duration as a number.
    virtual const char* Duration() = 0;
    virtual HRESULT SetDuration(const char* value) = 0;
    virtual const char* StartTimeCode() = 0;
    virtual HRESULT SetStartTimeCode(const char* value) = 0;
    virtual const char* VideoCodec() = 0;
    virtual HRESULT SetVideoCodec(const char* value) = 0;
    // The frame rate is split over this integer and VideoFrameRateScale, so a change of rate has
    // to keep the two consistent.
    virtual int VideoFrameRateVal() = 0;
    virtual HRESULT SetVideoFrameRateVal(int value) = 0;
    virtual int VideoFrameRateScale() = 0;
    virtual HRESULT SetVideoFrameRateScale(int value) = 0;
    virtual int VideoScanningMethod() = 0;
    virtual HRESULT SetVideoScanningMethod(int value) = 0;
    // Drop-frame timecode skips frame numbers, not pictures, so a count of frames cannot be taken
    // from a timecode without knowing this flag.
    virtual bool VideoDropFrameFlag() = 0;
    virtual HRESULT SetVideoDropFrameFlag(bool value) = 0;
    virtual const char* VideoAspectRatio() = 0;
    virtual HRESULT SetVideoAspectRatio(const char* value) = 0;
    virtual int AudioSamplingRate() = 0;
    virtual HRESULT SetAudioSamplingRate(int value) = 0;
    virtual int AudioBitPerSample() = 0;
    virtual HRESULT SetAudioBitPerSample(int value) = 0;
    virtual int AudioChannels() = 0;
    virtual HRESULT SetAudioChannels(int value) = 0;
    virtual const char* DeviceManufacturer() = 0;
    virtual HRESULT SetDeviceManufacturer(const char* value) = 0;
    virtual const char* DeviceModelName() = 0;
    virtual HRESULT SetDeviceModelName(const char* value) = 0;
    virtual const char* DeviceSerialNumber() = 0;
    virtual HRESULT SetDeviceSerialNumber(const char* value) = 0;
    virtual bool ShotMark() = 0;
    virtual HRESULT SetShotMark(bool value) = 0;
    virtual const char* Creator() = 0;
    virtual HRESULT SetCreator(const char* value) = 0;
    virtual const char* Shooter() = 0;
    virtual HRESULT SetShooter(const char* value) = 0;
    virtual const char* PlaceName() = 0;
    virtual HRESULT SetPlaceName(const char* value) = 0;
    // Latitude, longitude and altitude are texts and have to be parsed before any calculation.
    virtual const char* LocationLatitude() = 0;
    virtual HRESULT SetLocationLatitude(const char* value) = 0;
    virtual const char* LocationLongitude() = 0;
    virtual HRESULT SetLocationLongitude(const char* value) = 0;
    virtual const char* LocationAltitude() = 0;
    virtual HRESULT SetLocationAltitude(const char* value) = 0;
    virtual const char* LocationSource() = 0;
    virtual HRESULT SetLocationSource(const char* value) = 0;
    virtual const char* ProgramName() = 0;
    virtual HRESULT SetProgramName(const char* value) = 0;
    // Unsigned, as is TakeNumber: a negative int passed to the setter wraps, so -1 arrives as
    // 4294967295 with a 32-bit unsigned int.
    virtual unsigned int SceneNumber() = 0;
    virtual HRESULT SetSceneNumber(unsigned int value) = 0;
    virtual unsigned int TakeNumber() = 0;
    virtual HRESULT SetTakeNumber(unsigned int value) = 0;
    virtual const char* StoryID() = 0;
    virtual HRESULT SetStoryID(const char* value) = 0;
    virtual const char* Reporter() = 0;
    virtual HRESULT SetReporter(const char* value) = 0;
    virtual const char* Purpose() = 0;
    virtual HRESULT SetPurpose(const char* value) = 0;
    virtual const char* Target() = 0;
    virtual HRESULT SetTarget(const char* value) = 0;
    virtual const char* ProxyFormat() = 0;
    virtual HRESULT SetProxyFormat(const char* value) = 0;
    // A text here, unlike the integer VideoBitrate of the shot record.
    virtual const char* ProxyBitrate() = 0;
    virtual HRESULT SetProxyBitrate(const char* value) = 0;
    virtual const char* LinkSource() = 0;
    virtual HRESULT SetLinkSource(const char* value) = 0;
    virtual const char* Memo() = 0;
    virtual HRESULT SetMemo(const char* value) = 0;
};

} // namespace Trellick::Model::Repository
