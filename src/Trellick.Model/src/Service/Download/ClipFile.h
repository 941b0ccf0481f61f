#pragma once

#include <string>

namespace Trellick::Model::Service {

// One file of a clip, as the service lists it and the download writes it.
struct ClipFile
{
    // 1 clip-metadata document, 2 icon, 3 proxy side file, 4 proxy video, 5 AV clip video.
    int type = 0;
    // The source address as the service gives it.
    std::string url;
    // Relative to the download directory, then the full path just before the transfer.
    std::string filePath;

    // Types 4 and 5: the clip's video, the only files resumed and kept.
    bool IsVideo() const { return type == 4 || type == 5; }
    // The size of the regular file at path, -1 when there is none.
    static long long SizeOnDisk(const std::string& path);
};

} // namespace Trellick::Model::Service
