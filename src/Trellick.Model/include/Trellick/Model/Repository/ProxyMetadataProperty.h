/*
 * Numbers the properties of a metadata record from 1 to 40 without gaps; as a scoped enum it needs
 * an explicit cast to serve as the int id of GetPropertyValue and SetPropertyValue.
 */
#pragma once

#include <cstdint>

namespace Trellick::Model::Repository {

// Property identifiers of IProxyMetadata, in the column order of table Metadata.
enum class ProxyMetadataProperty : int32_t
{
    Id = 1,
    // Ties the record to its shot and is separate from the record's own Id;
    // RepositoryUtil::ResetMetadata leaves both in place.
    ShotID = 2,
    CreateDate = 3,
    Media = 4,
    Author = 5,
    ClipName = 6,
    UserClipName = 7,
    Duration = 8,
    StartTimeCode = 9,
    VideoCodec = 10,
    VideoFrameRateVal = 11,
    VideoFrameRateScale = 12,
    VideoScanningMethod = 13,
    VideoDropFrameFlag = 14,
    VideoAspectRatio = 15,
    AudioSamplingRate = 16,
    AudioBitPerSample = 17,
    AudioChannels = 18,
    DeviceManufacturer = 19,
    DeviceModelName = 20,
    DeviceSerialNumber = 21,
    ShotMark = 22,
    Creator = 23,
    Shooter = 24,
    PlaceName = 25,
    LocationLatitude = 26,
    LocationLongitude = 27,
    LocationAltitude = 28,
    LocationSource = 29,
    ProgramName = 30,
    SceneNumber = 31,
    TakeNumber = 32,
    StoryID = 33,
    Reporter = 34,
    Purpose = 35,
    Target = 36,
    ProxyFormat = 37,
    ProxyBitrate = 38,
    LinkSource = 39,
    Memo = 40,
};

} // namespace Trellick::Model::Repository
