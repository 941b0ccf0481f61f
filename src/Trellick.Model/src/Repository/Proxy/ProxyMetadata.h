/*
 * Holds one row of table Metadata in memory, where each property line ties a ProxyMetadataProperty
 * value to a getter and a setter. ProxyRepository creates the record empty in
 * OnCreateRepositoryData, fills it from a query row through ReadRecord, and passes it to Insert or
 * Update to be stored. The property values matter outside this class too: the repository's update
 * methods take them to name the fields to write, and Update receives them as plain integer ids.
 */
#pragma once

#include "Repository/Base/RecordAccessors.h"
#include "Repository/Base/RepositoryData.h"
#include "Trellick/Model/Repository/IProxyMetadata.h"
#include "Trellick/Model/Repository/ProxyMetadataProperty.h"

namespace Trellick::Model::Repository {

// Record of one row of table Metadata: the clip metadata of a shot.
class ProxyMetadata : public RepositoryData, public IProxyMetadata
{
public:
    // Takes no arguments because OnCreateRepositoryData builds the record before any row is at
    // hand; ReadRecord fills it afterwards.
    ProxyMetadata();

    DECLARE_REPOSITORY_DATA

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // Id is the key of this row, while ShotID names the row of table Shot it belongs to. SQLite
    // assigns Id on insert and ProxyRepository::Insert passes it to SetId, so metadata stored as
    // row 12 for shot 5 ends with Id 12 and ShotID 5. A field added to this list also needs a
    // column in CreateStatements, and CREATE TABLE IF NOT EXISTS does not add that column to a
    // table that already exists. Duration is text here, unlike the BIGINT Duration of table Shot.
    RECORD_VALUE_PROPERTY(long long, ProxyMetadataProperty::Id, Id, SetId)
    RECORD_VALUE_PROPERTY(long long, ProxyMetadataProperty::ShotID, ShotID, SetShotID)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::CreateDate, CreateDate, SetCreateDate)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::Media, Media, SetMedia)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::Author, Author, SetAuthor)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::ClipName, ClipName, SetClipName)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::UserClipName, UserClipName, SetUserClipName)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::Duration, Duration, SetDuration)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::StartTimeCode, StartTimeCode, SetStartTimeCode)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::VideoCodec, VideoCodec, SetVideoCodec)
    RECORD_VALUE_PROPERTY(int, ProxyMetadataProperty::VideoFrameRateVal, VideoFrameRateVal, SetVideoFrameRateVal)
    RECORD_VALUE_PROPERTY(int, ProxyMetadataProperty::VideoFrameRateScale, VideoFrameRateScale, SetVideoFrameRateScale)
    RECORD_VALUE_PROPERTY(int, ProxyMetadataProperty::VideoScanningMethod, VideoScanningMethod, SetVideoScanningMethod)
    RECORD_VALUE_PROPERTY(bool, ProxyMetadataProperty::VideoDropFrameFlag, VideoDropFrameFlag, SetVideoDropFrameFlag)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::VideoAspectRatio, VideoAspectRatio, SetVideoAspectRatio)
    RECORD_VALUE_PROPERTY(int, ProxyMetadataProperty::AudioSamplingRate, AudioSamplingRate, SetAudioSamplingRate)
    RECORD_VALUE_PROPERTY(int, ProxyMetadataProperty::AudioBitPerSample, AudioBitPerSample, SetAudioBitPerSample)
    RECORD_VALUE_PROPERTY(int, ProxyMetadataProperty::AudioChannels, AudioChannels, SetAudioChannels)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::DeviceManufacturer, DeviceManufacturer, SetDeviceManufacturer)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::DeviceModelName, DeviceModelName, SetDeviceModelName)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::DeviceSerialNumber, DeviceSerialNumber, SetDeviceSerialNumber)
    RECORD_VALUE_PROPERTY(bool, ProxyMetadataProperty::ShotMark, ShotMark, SetShotMark)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::Creator, Creator, SetCreator)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::Shooter, Shooter, SetShooter)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::PlaceName, PlaceName, SetPlaceName)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::LocationLatitude, LocationLatitude, SetLocationLatitude)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::LocationLongitude, LocationLongitude, SetLocationLongitude)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::LocationAltitude, LocationAltitude, SetLocationAltitude)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::LocationSource, LocationSource, SetLocationSource)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::ProgramName, ProgramName, SetProgramName)
    RECORD_VALUE_PROPERTY(unsigned int, ProxyMetadataProperty::SceneNumber, SceneNumber, SetSceneNumber)
    RECORD_VALUE_PROPERTY(unsigned int, ProxyMetadataProperty::TakeNumber, TakeNumber, SetTakeNumber)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::StoryID, StoryID, SetStoryID)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::Reporter, Reporter, SetReporter)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::Purpose, Purpose, SetPurpose)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::Target, Target, SetTarget)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::ProxyFormat, ProxyFormat, SetProxyFormat)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::ProxyBitrate, ProxyBitrate, SetProxyBitrate)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::LinkSource, LinkSource, SetLinkSource)
    RECORD_TEXT_PROPERTY(ProxyMetadataProperty::Memo, Memo, SetMemo)
};

} // namespace Trellick::Model::Repository
