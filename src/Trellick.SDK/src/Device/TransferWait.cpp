/*
 * Blocks the calling thread and polls a downloader until its status is no longer one of three
 * unfinished states or the time limit has passed.
 */
#include "Device/TransferWait.h"

#include <thread>

namespace Trellick::SDK {

FileDownloadStatus WaitForTransfer(IFileDownloader* pDownloader, std::chrono::milliseconds limit,
                                   std::chrono::milliseconds pollPeriod)
{
    // The steady clock never runs backwards, so a change of the system time cannot shorten or
    // stretch the wait.
    const auto start = std::chrono::steady_clock::now();
    for (;;)
    {
        const FileDownloadStatus status = pDownloader->GetDownloadStatus();
        // Received and Suspended count as unfinished, so a paused download keeps the loop running
        // until it ends or the limit passes.
        if (status != FileDownloadStatus::Downloading && status != FileDownloadStatus::Received &&
            status != FileDownloadStatus::Suspended)
            return status;
        // The limit is tested after the status, so a download that has just ended is still
        // reported as ended. The sleep is not shortened: with a limit of 1200 ms and a period of
        // 500 ms, the wait ends at about 1500 ms.
        if (limit.count() > 0 && std::chrono::steady_clock::now() - start >= limit)
            return FileDownloadStatus::Downloading;
        std::this_thread::sleep_for(pollPeriod);
    }
}

} // namespace Trellick::SDK
