/*
 * Holds a file upload's progress as a percentage and byte counts.
 */
#pragma once

#include <cstdint>

namespace Trellick::SDK {

struct FileUploadProgress
{
    float percent = 0;       // 0 to 100
    int64_t totalBytes = 0;
    int64_t sentBytes = 0;
};

} // namespace Trellick::SDK
