/*
 * Gives the properties of a downloaded shot's record named, typed accessors on top of the id-based
 * storage in RepositoryData. A property appears in two places that must agree: the constructor
 * adds it with a starting value, and an accessor line here names its id and type. GetShotNumber
 * stands apart from this, as a static helper that takes any row through the interface and needs no
 * ProxyDownloadShotData object.
 */
#pragma once

#include <string>

#include "Repository/Base/RecordAccessors.h"
#include "Repository/Base/RepositoryData.h"
#include "Trellick/Model/Repository/IProxyDownloadShotData.h"
#include "Trellick/Model/Repository/ProxyDownloadShotDataProperty.h"

namespace Trellick::Model::Repository {

// Record of one row of table DownloadShot: a downloaded shot.
class ProxyDownloadShotData : public RepositoryData, public IProxyDownloadShotData
{
public:
    // Adds all 33 properties named by the accessors below, so that each has a starting value
    // before the first read. A new accessor needs a matching AddProperty call there, and a new
    // last id has to become the count given to the base class.
    ProxyDownloadShotData();

    DECLARE_REPOSITORY_DATA

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // The shot number that ends the row's Name (".../Shots/<number>"), or "".
    static std::string GetShotNumber(IProxyDownloadShotData* pRow);

    // The types here repeat those of the starting values: long long for 0LL, int for 0, bool for
    // false, and the enum itself for a status. Changing one side alone breaks the match, because a
    // RepositoryDataPropertyT compares the caller's size with that of its own type; one holding a
    // long long refuses a four-byte buffer with E_OUTOFMEMORY on reading and E_INVALIDARG on
    // writing. Duration is a count in 64 bits here, while ProxyMetadata keeps its Duration as
    // text.
    RECORD_VALUE_PROPERTY(long long, ProxyDownloadShotDataProperty::Id, Id, SetId)
    RECORD_VALUE_PROPERTY(long long, ProxyDownloadShotDataProperty::ShotID, ShotID, SetShotID)
    RECORD_TEXT_PROPERTY(ProxyDownloadShotDataProperty::Name, Name, SetName)
    RECORD_TEXT_PROPERTY(ProxyDownloadShotDataProperty::UploadDate, UploadDate, SetUploadDate)
    RECORD_DATE_PROPERTY(ProxyDownloadShotDataProperty::CreateDateAndTime, CreateDateAndTime, SetCreateDateAndTime)
    RECORD_VALUE_PROPERTY(long long, ProxyDownloadShotDataProperty::Duration, Duration, SetDuration)
    RECORD_VALUE_PROPERTY(int, ProxyDownloadShotDataProperty::EditUnitVal, EditUnitVal, SetEditUnitVal)
    RECORD_VALUE_PROPERTY(int, ProxyDownloadShotDataProperty::EditUnitScale, EditUnitScale, SetEditUnitScale)
    RECORD_TEXT_PROPERTY(ProxyDownloadShotDataProperty::GlobalClipID, GlobalClipID, SetGlobalClipID)
    RECORD_TEXT_PROPERTY(ProxyDownloadShotDataProperty::GlobalShotID, GlobalShotID, SetGlobalShotID)
    RECORD_TEXT_PROPERTY(ProxyDownloadShotDataProperty::Category, Category, SetCategory)
    RECORD_TEXT_PROPERTY(ProxyDownloadShotDataProperty::Format, Format, SetFormat)
    RECORD_TEXT_PROPERTY(ProxyDownloadShotDataProperty::VideoCodec, VideoCodec, SetVideoCodec)
    RECORD_VALUE_PROPERTY(int, ProxyDownloadShotDataProperty::VideoBitrate, VideoBitrate, SetVideoBitrate)
    RECORD_VALUE_PROPERTY(int, ProxyDownloadShotDataProperty::FrameRateVal, FrameRateVal, SetFrameRateVal)
    RECORD_VALUE_PROPERTY(int, ProxyDownloadShotDataProperty::FrameRateScale, FrameRateScale, SetFrameRateScale)
    RECORD_VALUE_PROPERTY(int, ProxyDownloadShotDataProperty::FrameRatePerFrame, FrameRatePerFrame, SetFrameRatePerFrame)
    RECORD_VALUE_PROPERTY(bool, ProxyDownloadShotDataProperty::DropFrameFlag, DropFrameFlag, SetDropFrameFlag)
    RECORD_VALUE_PROPERTY(int, ProxyDownloadShotDataProperty::Width, Width, SetWidth)
    RECORD_VALUE_PROPERTY(int, ProxyDownloadShotDataProperty::Height, Height, SetHeight)
    RECORD_TEXT_PROPERTY(ProxyDownloadShotDataProperty::AspectRatio, AspectRatio, SetAspectRatio)
    RECORD_VALUE_PROPERTY(bool, ProxyDownloadShotDataProperty::OnScreenTimecode, OnScreenTimecode, SetOnScreenTimecode)
    RECORD_TEXT_PROPERTY(ProxyDownloadShotDataProperty::AudioCodec, AudioCodec, SetAudioCodec)
    RECORD_VALUE_PROPERTY(int, ProxyDownloadShotDataProperty::AudioBitrate, AudioBitrate, SetAudioBitrate)
    RECORD_VALUE_PROPERTY(int, ProxyDownloadShotDataProperty::SamplingRate, SamplingRate, SetSamplingRate)
    RECORD_VALUE_PROPERTY(int, ProxyDownloadShotDataProperty::Channels, Channels, SetChannels)
    RECORD_STATUS_PROPERTY(ShotStatus, ProxyDownloadShotDataProperty::Status, ShotStatus::Combined, Status, SetStatus)
    RECORD_STATUS_PROPERTY(TranscodeStatus, ProxyDownloadShotDataProperty::TransStatus, TranscodeStatus::Transcoded, TransStatus, SetTransStatus)
    RECORD_TEXT_PROPERTY(ProxyDownloadShotDataProperty::AssetPath, AssetPath, SetAssetPath)
    RECORD_TEXT_PROPERTY(ProxyDownloadShotDataProperty::FileName, FileName, SetFileName)
    RECORD_TEXT_PROPERTY(ProxyDownloadShotDataProperty::TranscodeFileName, TranscodeFileName, SetTranscodeFileName)
    RECORD_VALUE_PROPERTY(int, ProxyDownloadShotDataProperty::TranscodeType, TranscodeType, SetTranscodeType)
    RECORD_VALUE_PROPERTY(bool, ProxyDownloadShotDataProperty::SuspendFlag, SuspendFlag, SetSuspendFlag)
};

} // namespace Trellick::Model::Repository
