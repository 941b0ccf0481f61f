#pragma once

#include <cstdint>
#include <string>

namespace Trellick {

// The metadata fields a user can edit; each replaces the ShotMetadata field of
// the same name when the edit is applied.
struct ShotMetadataUpdateInfo
{
    std::string UserClipName;
    std::string Creator;
    std::string Shooter;
    std::string Place;
    std::string Latitude;
    std::string Longitude;
    std::string Altitude;
    std::string ProgramName;
    uint32_t SceneNum = 0;
    uint32_t TakeNum = 0;
    std::string Reporter;
    std::string Purpose;
    std::string Target;
};

} // namespace Trellick
