#pragma once

#include <string>

namespace Trellick::Model::Service {

// Settings of the combine service.
struct ProxyCombineSettings
{
    std::string dataDirectory;
    // Root of the download folder tree; the stored asset paths are relative to it.
    std::string downloadDirectory;
    // Scratch directory: created at start, removed with its content at stop.
    std::string workDirectory;
    std::string ffmpegPath;
    bool autoCombine = false;
    // Naming rule of the combined file, 1 to 3.
    int fileNameRule = 0;
    // Name prefix of rule 3.
    std::string specifiedName;
    // Number of combines at once; below 1 means 1.
    int parallelCombines = 0;
};

} // namespace Trellick::Model::Service
