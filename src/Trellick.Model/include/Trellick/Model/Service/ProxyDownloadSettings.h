#pragma once

#include <string>

#include "Trellick/Model/Service/SaveDirectoryType.h"
#include "Trellick/SDK/DateTimeOffset.h"

namespace Trellick::Model::Service {

// Settings of the download manager; copied as a whole.
struct ProxyDownloadSettings
{
    // Base URL of the cloud service, also the prefix of every Shot and Clip row name. Not empty.
    std::string url;
    // Root of the download folder tree. Not empty; created when missing.
    std::string downloadDirectory;
    // The manager's work directory; removed when the manager stops.
    std::string temporaryDirectory;
    // Where the clip downloads keep, across stops and restarts, which version
    // of a partly downloaded video its bytes on disk belong to (one small record
    // per clip). Empty: nothing is kept, and such a video resumes by the bytes on
    // disk alone.
    std::string resumeDirectory;
    // Seconds between two walks of the service's shot list; below 1 means 1.
    int updateIntervalSec = 0;
    // The three levels of the download folder tree, outermost first.
    SaveDirectoryType directoryLevel1 = SaveDirectoryType::None;
    SaveDirectoryType directoryLevel2 = SaveDirectoryType::None;
    SaveDirectoryType directoryLevel3 = SaveDirectoryType::None;
    // Naming rule of clip file names, 1 to 3; 0 is refused.
    int fileNameRule = 0;
    // The user's name part of naming rule 3.
    std::string specifiedName;
    // Automatic download of the shots of [autoDownloadFrom, autoDownloadTo].
    bool autoDownload = false;
    Trellick::SDK::DateTimeOffset autoDownloadFrom;
    Trellick::SDK::DateTimeOffset autoDownloadTo;
    // Number of clips downloaded at once; below 1 means 1.
    int parallelDownloads = 0;
    // Free physical memory (MB) below which no clip is started.
    int memoryLowerMB = 0;
    // Free-memory thresholds (MB) of the file downloader's queue.
    int queueUpperMB = 0;
    int queueLowerMB = 0;
    // Thresholds (MB) of the application's own memory for the file downloader.
    int appMemoryUpperMB = 0;
    int appMemoryLowerMB = 0;
};

} // namespace Trellick::Model::Service
