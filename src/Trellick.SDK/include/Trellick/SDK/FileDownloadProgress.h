#pragma once

#include <cstdint>

namespace Trellick::SDK {

// Progress of a file download; speed and remaining time are -1 while unknown.
struct FileDownloadProgress
{
    float percent = 0;           // 0 to 100
    int64_t totalBytes = 0;      // size of the whole file as the current answer announces it
    int64_t receivedBytes = 0;   // resume position of the current request plus what it delivered
    int64_t writtenBytes = 0;    // bytes in the file, the start position included
    int32_t speed = 0;           // bytes per second
    int32_t remainingTime = 0;   // seconds
};

} // namespace Trellick::SDK
