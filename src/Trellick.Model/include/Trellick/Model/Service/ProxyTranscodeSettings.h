#pragma once

#include <string>

#include "Trellick/Model/Service/TransType.h"

namespace Trellick::Model::Service {

// Settings of the transcode service; the service keeps its own copy.
struct ProxyTranscodeSettings
{
    std::string dataDirectory;
    // Root of the download folder tree; shot folders are relative to it.
    std::string downloadDirectory;
    // Scratch directory: created at start, removed at stop; holds clip lists.
    std::string workDirectory;
    std::string ffmpegPath;
    // 1 clip name, 2 user clip name (or clip name), 3 specified name and date.
    int fileNameRule = 0;
    TransType transType = TransType::HLS;
    std::string specifiedName;
    // Number of worker tasks; below 1 counts as 1.
    int parallelTranscodes = 0;
    // Period of the waiting-transcode monitor; below 1 counts as 1.
    int monitoringIntervalSec = 0;
    bool combineNotAutomatic = false;
};

} // namespace Trellick::Model::Service
