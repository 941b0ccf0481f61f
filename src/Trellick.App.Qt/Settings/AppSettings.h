#pragma once

#include <cstdint>
#include <string>

#include "Record/TranscodeType.h"
#include "Trellick/SDK/DateTimeOffset.h"

namespace Trellick {

// The application settings handed to the controller, built from the
// configuration (SettingsBuilder). A default-built record is all zero and empty.
struct AppSettings
{
    std::string DownloadDirectoryPath;
    std::string DirectoryNameLevel1;          // "date", "author", "device" or "none"
    std::string DirectoryNameLevel2;
    std::string DirectoryNameLevel3;
    std::string FtpDirectoryPath;
    int32_t MonitoringInterval = 0;           // seconds
    bool IsAutoDownload = false;
    Trellick::SDK::DateTimeOffset AutoDownloadStartDate; // all zero when off
    Trellick::SDK::DateTimeOffset AutoDownloadEndDate;   // all zero when off
    bool IsAutoCombine = false;
    bool IsAutoTranscode = false;
    int32_t FileNameRule = 0;                 // 1 file name, 2 user clip name, 3 specified name
    std::string SpecifiedName;
    bool IsDisplayLocation = false;
    bool IsEditorLinkEnabled = false;
    bool IsReplase4ch = false;
    int32_t MemoryLowerLimit = 0;             // MB
    int32_t QueueUpperLimit = 0;              // MB
    int32_t QueueLowerLimit = 0;              // MB
    int32_t AppMemoryUpperLimit = 0;          // MB
    int32_t AppMemoryLowerLimit = 0;          // MB
    int32_t ParallelDownloadClips = 0;
    int32_t ParallelCombineShots = 0;
    Trellick::TranscodeType TranscodeType{};
};

} // namespace Trellick
