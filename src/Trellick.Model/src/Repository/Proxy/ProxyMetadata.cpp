/*
 * Gives a metadata record its 40 properties with their starting values and answers for the
 * IProxyMetadata interface. Most of the values are text, including several that sound numeric;
 * only the ids, the frame rate, scanning and audio figures, the scene and take numbers and two
 * flags are held as numbers or bools. The starting value passed to AddProperty shows which, so
 * code that reads or writes a property has to follow this list.
 */
#include "Repository/Proxy/ProxyMetadata.h"

namespace Trellick::Model::Repository {

// Unlike the clip and shot records, this one passes no property count to the base class, so adding
// a property needs no change on this line.
ProxyMetadata::ProxyMetadata() : RepositoryData("ProxyMetadata", RepositoryDataType::ProxyMetadata)
{
    // Both ids are 64-bit, as in the other proxy records, so that ShotID can hold the same range
    // of values.
    AddProperty(static_cast<int>(ProxyMetadataProperty::Id), 0LL);
    AddProperty(static_cast<int>(ProxyMetadataProperty::ShotID), 0LL);
    AddProperty(static_cast<int>(ProxyMetadataProperty::CreateDate), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::Media), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::Author), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::ClipName), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::UserClipName), std::string());
    // Text here, although the clip and shot records hold their Duration as a long long; a value
    // cannot be passed from one to the other without conversion.
    AddProperty(static_cast<int>(ProxyMetadataProperty::Duration), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::StartTimeCode), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::VideoCodec), std::string());
    // The frame rate is kept as two integers, a value and a scale, and not as one floating-point
    // number.
    AddProperty(static_cast<int>(ProxyMetadataProperty::VideoFrameRateVal), 0);
    AddProperty(static_cast<int>(ProxyMetadataProperty::VideoFrameRateScale), 0);
    AddProperty(static_cast<int>(ProxyMetadataProperty::VideoScanningMethod), 0);
    AddProperty(static_cast<int>(ProxyMetadataProperty::VideoDropFrameFlag), false);
    AddProperty(static_cast<int>(ProxyMetadataProperty::VideoAspectRatio), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::AudioSamplingRate), 0);
    AddProperty(static_cast<int>(ProxyMetadataProperty::AudioBitPerSample), 0);
    AddProperty(static_cast<int>(ProxyMetadataProperty::AudioChannels), 0);
    AddProperty(static_cast<int>(ProxyMetadataProperty::DeviceManufacturer), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::DeviceModelName), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::DeviceSerialNumber), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::ShotMark), false);
    AddProperty(static_cast<int>(ProxyMetadataProperty::Creator), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::Shooter), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::PlaceName), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::LocationLatitude), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::LocationLongitude), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::LocationAltitude), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::LocationSource), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::ProgramName), std::string());
    // The u suffix makes the scene and take numbers unsigned int, the only two such properties in
    // this record; a plain 0 would make them int.
    AddProperty(static_cast<int>(ProxyMetadataProperty::SceneNumber), 0u);
    AddProperty(static_cast<int>(ProxyMetadataProperty::TakeNumber), 0u);
    AddProperty(static_cast<int>(ProxyMetadataProperty::StoryID), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::Reporter), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::Purpose), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::Target), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::ProxyFormat), std::string());
    // Also text, while the bitrates of a downloaded shot are ints.
    AddProperty(static_cast<int>(ProxyMetadataProperty::ProxyBitrate), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::LinkSource), std::string());
    AddProperty(static_cast<int>(ProxyMetadataProperty::Memo), std::string());
}

HRESULT ProxyMetadata::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    // Handles the record's own interface and leaves the remaining ids to RepositoryData.
    if (iid == IID_IProxyMetadata)
        return GetInterface(static_cast<IProxyMetadata*>(this), ppOut);
    return RepositoryData::NonDelegatingQueryInterface(iid, ppOut);
}

} // namespace Trellick::Model::Repository
