/*
 * Numbers the properties of a shot record from 1 to 28 without gaps, as ids for the generic
 * property calls of IRepositoryData.
 */
#pragma once

#include <cstdint>

namespace Trellick::Model::Repository {

// Property identifiers of IProxyShotData, in the column order of table Shot.
enum class ProxyShotDataProperty : int32_t
{
    Id = 1,
    Name = 2,
    CreateDateAndTime = 3,
    Duration = 4,
    Published = 5,
    EditUnitVal = 6,
    EditUnitScale = 7,
    GlobalClipID = 8,
    GlobalShotID = 9,
    Category = 10,
    Format = 11,
    VideoCodec = 12,
    VideoBitrate = 13,
    FrameRateVal = 14,
    FrameRateScale = 15,
    FrameRatePerFrame = 16,
    DropFrameFlag = 17,
    Width = 18,
    Height = 19,
    AspectRatio = 20,
    OnScreenTimecode = 21,
    AudioCodec = 22,
    AudioBitrate = 23,
    SamplingRate = 24,
    Channels = 25,
    // Takes ShotStatus values; ShotDownloadState pairs it with SuspendFlag to decide whether a
    // download may be requested.
    Status = 26,
    AssetPath = 27,
    SuspendFlag = 28,
};

} // namespace Trellick::Model::Repository
