#pragma once

#include <cstdint>

namespace Trellick::SDK {

// State of a file downloader, read by polling.
enum class FileDownloadStatus : int32_t
{
    Idle = 0,         // constructed, never started
    NotUsed = 1,
    Downloading = 2,  // a start was accepted; the transfer runs or is retried
    Received = 3,     // the request has ended; the writer still writes what is queued
    Suspended = 4,    // a memory threshold was crossed; no request runs
    Completed = 5,    // every byte is in the file and the file is closed
    Stopped = 6,      // ended by StopDownload or by the HTTP client's stop answer
    Failed = 7,
};

} // namespace Trellick::SDK
