#pragma once

#include <cstdint>

namespace Trellick::SDK {

// State of a file uploader, read by polling.
enum class FileUploadStatus : int32_t
{
    Idle = 0,       // constructed, never started
    NotUsed = 1,
    Uploading = 2,
    Done = 3,       // the server answered 2xx
    Stopped = 4,    // stopped through the listener, and the server answered 2xx
    Failed = 5,
};

} // namespace Trellick::SDK
