#pragma once

#include <cstdint>
#include <string>

namespace Trellick {

// The clip metadata of a shot as a list row carries it; each field is copied
// from the Metadata record's property of the same meaning.
struct ShotMetadata
{
    std::string CreateDate;
    std::string Media;
    std::string Author;
    std::string ClipName;
    std::string UserClipName;
    std::string Duration;
    std::string StartTC;             // StartTimeCode
    std::string Video;               // VideoCodec
    int32_t FrameRateVal = 0;
    int32_t FrameRateScale = 0;
    int32_t ScanningMethod = 0;      // not 0: progressive
    bool DropFrame = false;
    std::string AspectRatio;
    int32_t SamplingRate = 0;
    int32_t BitPerSample = 0;
    int32_t Channels = 0;
    std::string DeviceManufacturer;
    std::string DeviceModelName;
    std::string DeviceSerialNumber;
    bool ShotMark = false;
    std::string Creator;
    std::string Shooter;
    std::string Place;               // PlaceName
    std::string Latitude;
    std::string Longitude;
    std::string Altitude;
    std::string LocationSource;
    std::string ProgramName;
    uint32_t SceneNum = 0;
    uint32_t TakeNum = 0;
    std::string Reporter;
    std::string Purpose;
    std::string Target;
    std::string ProxyFormat;
    std::string ProxyBitRate;
    std::string StreamURL;           // LinkSource
    std::string Memo;
};

} // namespace Trellick
