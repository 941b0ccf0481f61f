/*
 * Copies a metadata row into a ShotMetadata value, field by field, without converting units or
 * formats. Texts pass through TextOf, so a null becomes an empty string and the result owns its
 * copies; numbers and flags are taken as the row returns them. The result therefore stays usable
 * after the row is released.
 */
#include "Controller/Records/ShotMetadataConversion.h"

#include "Controller/Records/RepositoryRecords.h"

namespace Trellick {

// pRecord must not be null, as it is used without a test.
ShotMetadata ShotMetadataConversion::FromRecord(Model::Repository::IProxyMetadata* pRecord)
{
    ShotMetadata metadata;
    metadata.CreateDate = TextOf(pRecord->CreateDate());
    metadata.Media = TextOf(pRecord->Media());
    metadata.Author = TextOf(pRecord->Author());
    metadata.ClipName = TextOf(pRecord->ClipName());
    metadata.UserClipName = TextOf(pRecord->UserClipName());
    metadata.Duration = TextOf(pRecord->Duration());
    metadata.StartTC = TextOf(pRecord->StartTimeCode());
    metadata.Video = TextOf(pRecord->VideoCodec());
    // The frame rate stays split into value and scale; nothing is divided here, so a reader of the
    // result needs both fields.
    metadata.FrameRateVal = pRecord->VideoFrameRateVal();
    metadata.FrameRateScale = pRecord->VideoFrameRateScale();
    metadata.ScanningMethod = pRecord->VideoScanningMethod();
    metadata.DropFrame = pRecord->VideoDropFrameFlag();
    metadata.AspectRatio = TextOf(pRecord->VideoAspectRatio());
    metadata.SamplingRate = pRecord->AudioSamplingRate();
    metadata.BitPerSample = pRecord->AudioBitPerSample();
    metadata.Channels = pRecord->AudioChannels();
    metadata.DeviceManufacturer = TextOf(pRecord->DeviceManufacturer());
    metadata.DeviceModelName = TextOf(pRecord->DeviceModelName());
    metadata.DeviceSerialNumber = TextOf(pRecord->DeviceSerialNumber());
    metadata.ShotMark = pRecord->ShotMark();
    metadata.Creator = TextOf(pRecord->Creator());
    metadata.Shooter = TextOf(pRecord->Shooter());
    // Some names differ between the two sides: Place comes from PlaceName, the coordinates from
    // the Location properties and, further down, StreamURL from LinkSource.
    metadata.Place = TextOf(pRecord->PlaceName());
    metadata.Latitude = TextOf(pRecord->LocationLatitude());
    metadata.Longitude = TextOf(pRecord->LocationLongitude());
    metadata.Altitude = TextOf(pRecord->LocationAltitude());
    metadata.LocationSource = TextOf(pRecord->LocationSource());
    metadata.ProgramName = TextOf(pRecord->ProgramName());
    metadata.SceneNum = pRecord->SceneNumber();
    metadata.TakeNum = pRecord->TakeNumber();
    metadata.Reporter = TextOf(pRecord->Reporter());
    metadata.Purpose = TextOf(pRecord->Purpose());
    metadata.Target = TextOf(pRecord->Target());
    metadata.ProxyFormat = TextOf(pRecord->ProxyFormat());
    metadata.ProxyBitRate = TextOf(pRecord->ProxyBitrate());
    metadata.StreamURL = TextOf(pRecord->LinkSource());
    metadata.Memo = TextOf(pRecord->Memo());
    return metadata;
}

} // namespace Trellick
