/*
 * Copies a shot's metadata record from the repository into a plain ShotMetadata, field by field.
 * Texts pass through one helper that turns null into an empty string; numbers and flags are taken
 * over unchanged.
 */
#include "Controller/ShotMetadataConversion.h"

namespace Trellick {

namespace {

// A std::string must not be built from a null pointer, so each text getter's result goes through
// here. The returned string is a copy of its own and does not point into the record.
std::string Text(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace

// pRecord must not be null: it is used at once, without a check.
ShotMetadata ShotMetadataConversion::FromRecord(Model::Repository::IProxyMetadata* pRecord)
{
    ShotMetadata metadata;
    metadata.CreateDate = Text(pRecord->CreateDate());
    metadata.Media = Text(pRecord->Media());
    metadata.Author = Text(pRecord->Author());
    metadata.ClipName = Text(pRecord->ClipName());
    metadata.UserClipName = Text(pRecord->UserClipName());
    metadata.Duration = Text(pRecord->Duration());
    metadata.StartTC = Text(pRecord->StartTimeCode());
    metadata.Video = Text(pRecord->VideoCodec());
    // The rate stays a pair of value and scale. Nothing is divided here, so a scale of 0 passes
    // through and is for the reader of the pair to handle.
    metadata.FrameRateVal = pRecord->VideoFrameRateVal();
    metadata.FrameRateScale = pRecord->VideoFrameRateScale();
    metadata.ScanningMethod = pRecord->VideoScanningMethod();
    metadata.DropFrame = pRecord->VideoDropFrameFlag();
    metadata.AspectRatio = Text(pRecord->VideoAspectRatio());
    metadata.SamplingRate = pRecord->AudioSamplingRate();
    metadata.BitPerSample = pRecord->AudioBitPerSample();
    metadata.Channels = pRecord->AudioChannels();
    metadata.DeviceManufacturer = Text(pRecord->DeviceManufacturer());
    metadata.DeviceModelName = Text(pRecord->DeviceModelName());
    metadata.DeviceSerialNumber = Text(pRecord->DeviceSerialNumber());
    metadata.ShotMark = pRecord->ShotMark();
    metadata.Creator = Text(pRecord->Creator());
    metadata.Shooter = Text(pRecord->Shooter());
    metadata.Place = Text(pRecord->PlaceName());
    metadata.Latitude = Text(pRecord->LocationLatitude());
    metadata.Longitude = Text(pRecord->LocationLongitude());
    metadata.Altitude = Text(pRecord->LocationAltitude());
    metadata.LocationSource = Text(pRecord->LocationSource());
    metadata.ProgramName = Text(pRecord->ProgramName());
    metadata.SceneNum = pRecord->SceneNumber();
    metadata.TakeNum = pRecord->TakeNumber();
    metadata.Reporter = Text(pRecord->Reporter());
    metadata.Purpose = Text(pRecord->Purpose());
    metadata.Target = Text(pRecord->Target());
    metadata.ProxyFormat = Text(pRecord->ProxyFormat());
    metadata.ProxyBitRate = Text(pRecord->ProxyBitrate());
    // The names differ here: the stream's URL is what the record calls its link source.
    metadata.StreamURL = Text(pRecord->LinkSource());
    metadata.Memo = Text(pRecord->Memo());
    return metadata;
}

} // namespace Trellick
