#pragma once

#include <chrono>

#include "Trellick/SDK/IFileDownloader.h"

namespace Trellick::SDK {

// Waits for a started download to end, reading its status every poll period.
// Returns the final status, or Downloading when limit has passed first (the
// download is then still running). A limit of 0 waits without limit.
FileDownloadStatus WaitForTransfer(IFileDownloader* pDownloader, std::chrono::milliseconds limit,
                                   std::chrono::milliseconds pollPeriod = std::chrono::milliseconds(500));

} // namespace Trellick::SDK
