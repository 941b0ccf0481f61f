/*
 * Numbers the properties of a downloaded-shot record from 1 to 33 without gaps; cast to int, a
 * value is the id that IRepositoryData's GetPropertyValue and SetPropertyValue take.
 */
#pragma once

#include <cstdint>

namespace Trellick::Model::Repository {

// Property identifiers of IProxyDownloadShotData, in the column order of table DownloadShot.
enum class ProxyDownloadShotDataProperty : int32_t
{
    Id = 1,
    // This entry shifts those after it: Name is 3 here but 2 in ProxyShotDataProperty, so values
    // of the two enums are not interchangeable.
    ShotID = 2,
    Name = 3,
    UploadDate = 4,
    CreateDateAndTime = 5,
    Duration = 6,
    EditUnitVal = 7,
    EditUnitScale = 8,
    GlobalClipID = 9,
    GlobalShotID = 10,
    Category = 11,
    Format = 12,
    VideoCodec = 13,
    VideoBitrate = 14,
    FrameRateVal = 15,
    FrameRateScale = 16,
    FrameRatePerFrame = 17,
    DropFrameFlag = 18,
    Width = 19,
    Height = 20,
    AspectRatio = 21,
    OnScreenTimecode = 22,
    AudioCodec = 23,
    AudioBitrate = 24,
    SamplingRate = 25,
    Channels = 26,
    Status = 27,
    TransStatus = 28,
    AssetPath = 29,
    FileName = 30,
    TranscodeFileName = 31,
    TranscodeType = 32,
    SuspendFlag = 33,
};

} // namespace Trellick::Model::Repository
