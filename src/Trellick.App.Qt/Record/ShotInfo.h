#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Record/ShotMetadata.h"
#include "Record/ShotStatus.h"

namespace Trellick {

// One shot as a row of the status list or of the downloaded list. A
// value-initialised record is all zero and empty; producers set -1 where a
// count or progress is unknown.
struct ShotInfo
{
    int64_t ShotID = 0;                 // Id of the shot's database row; -1 when it has none
    int32_t ShotNumber = 0;             // the cloud service's number (title of its feed entry)
    ShotStatus Status = ShotStatus::None;
    bool IsCombined = false;            // downloaded list only
    bool IsTranscoded = false;          // downloaded list only
    bool IsPublished = false;           // service list only
    int32_t TotalClips = 0;             // -1: unknown
    int32_t DownloadedClips = 0;        // -1: unknown
    float Progress = 0.0f;              // 0.0 to 1.0; -1.0: not known yet
    int32_t DownloadSpeed = 0;          // bytes per second
    int32_t RemainingTime = 0;          // seconds
    std::string DownloadReason;         // why its clips do not come, in words; empty: none
    std::string GlobalClipID;
    std::string CombinedFilePath;       // empty when there is none
    std::string ThumbnailPath;          // set only when the file exists
    std::string ShotDirectory;          // empty when the shot has no local folder
    ShotMetadata Metadata;
    std::string Updated;                // upload time as text
    std::vector<std::string> DownloadedClipFiles; // full paths of clip files on disk
};

} // namespace Trellick
