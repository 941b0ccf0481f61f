/*
 * Declares the record that carries one shot between the database and its users. The same
 * properties can be reached in two ways: through the typed accessors of IProxyShotData, or by id
 * through the generic calls of RepositoryData, as ProxyRowReader and ProxyTable do. Both ways
 * depend on the constructor having added the property under the same id and with a fitting type.
 */
#pragma once

#include "Repository/Base/RecordAccessors.h"
#include "Repository/Base/RepositoryData.h"
#include "Trellick/Model/Repository/IProxyShotData.h"
#include "Trellick/Model/Repository/ProxyShotDataProperty.h"

namespace Trellick::Model::Repository {

// Record of one row of table Shot: a shot that the service lists.
class ProxyShotData : public RepositoryData, public IProxyShotData
{
public:
    // Adds all properties with empty, zero or false start values and ShotStatus::None, so a new
    // record can be read before anything is set. Its Id of 0 makes SetShot insert it without a
    // look-up.
    ProxyShotData();

    DECLARE_REPOSITORY_DATA

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // Each line names the value type, where the macro takes one, then the property id, the getter
    // and the setter. To add a property, extend this list, the constructor and ProxyTable::Shot
    // together, with matching types: long long goes with Integer64, int with Integer32, bool with
    // Flag.
    RECORD_VALUE_PROPERTY(long long, ProxyShotDataProperty::Id, Id, SetId)
    RECORD_TEXT_PROPERTY(ProxyShotDataProperty::Name, Name, SetName)
    RECORD_DATE_PROPERTY(ProxyShotDataProperty::CreateDateAndTime, CreateDateAndTime, SetCreateDateAndTime)
    RECORD_VALUE_PROPERTY(long long, ProxyShotDataProperty::Duration, Duration, SetDuration)
    RECORD_VALUE_PROPERTY(bool, ProxyShotDataProperty::Published, Published, SetPublished)
    RECORD_VALUE_PROPERTY(int, ProxyShotDataProperty::EditUnitVal, EditUnitVal, SetEditUnitVal)
    RECORD_VALUE_PROPERTY(int, ProxyShotDataProperty::EditUnitScale, EditUnitScale, SetEditUnitScale)
    RECORD_TEXT_PROPERTY(ProxyShotDataProperty::GlobalClipID, GlobalClipID, SetGlobalClipID)
    RECORD_TEXT_PROPERTY(ProxyShotDataProperty::GlobalShotID, GlobalShotID, SetGlobalShotID)
    RECORD_TEXT_PROPERTY(ProxyShotDataProperty::Category, Category, SetCategory)
    RECORD_TEXT_PROPERTY(ProxyShotDataProperty::Format, Format, SetFormat)
    RECORD_TEXT_PROPERTY(ProxyShotDataProperty::VideoCodec, VideoCodec, SetVideoCodec)
    RECORD_VALUE_PROPERTY(int, ProxyShotDataProperty::VideoBitrate, VideoBitrate, SetVideoBitrate)
    RECORD_VALUE_PROPERTY(int, ProxyShotDataProperty::FrameRateVal, FrameRateVal, SetFrameRateVal)
    RECORD_VALUE_PROPERTY(int, ProxyShotDataProperty::FrameRateScale, FrameRateScale, SetFrameRateScale)
    RECORD_VALUE_PROPERTY(int, ProxyShotDataProperty::FrameRatePerFrame, FrameRatePerFrame, SetFrameRatePerFrame)
    RECORD_VALUE_PROPERTY(bool, ProxyShotDataProperty::DropFrameFlag, DropFrameFlag, SetDropFrameFlag)
    RECORD_VALUE_PROPERTY(int, ProxyShotDataProperty::Width, Width, SetWidth)
    RECORD_VALUE_PROPERTY(int, ProxyShotDataProperty::Height, Height, SetHeight)
    RECORD_TEXT_PROPERTY(ProxyShotDataProperty::AspectRatio, AspectRatio, SetAspectRatio)
    RECORD_VALUE_PROPERTY(bool, ProxyShotDataProperty::OnScreenTimecode, OnScreenTimecode, SetOnScreenTimecode)
    RECORD_TEXT_PROPERTY(ProxyShotDataProperty::AudioCodec, AudioCodec, SetAudioCodec)
    RECORD_VALUE_PROPERTY(int, ProxyShotDataProperty::AudioBitrate, AudioBitrate, SetAudioBitrate)
    RECORD_VALUE_PROPERTY(int, ProxyShotDataProperty::SamplingRate, SamplingRate, SetSamplingRate)
    RECORD_VALUE_PROPERTY(int, ProxyShotDataProperty::Channels, Channels, SetChannels)
    RECORD_STATUS_PROPERTY(ShotStatus, ProxyShotDataProperty::Status, ShotStatus::Error, Status, SetStatus)
    RECORD_TEXT_PROPERTY(ProxyShotDataProperty::AssetPath, AssetPath, SetAssetPath)
    RECORD_VALUE_PROPERTY(bool, ProxyShotDataProperty::SuspendFlag, SuspendFlag, SetSuspendFlag)
};

} // namespace Trellick::Model::Repository
