/*
 * Starts and joins a download's threads and counts those whose work has not returned yet.
 */
#include "FileDownloader/DownloadThreads.h"

namespace Trellick::SDK {

bool DownloadThreads::JoinFinished()
{
    if (m_running > 0)
        return false;
    // These joins are short, as the work has returned; they free the thread objects for reuse.
    JoinAll();
    return true;
}

void DownloadThreads::JoinAll()
{
    if (m_download.joinable())
        m_download.join();
    if (m_writer.joinable())
        m_writer.join();
}

void DownloadThreads::Start(std::thread& thread, std::function<void()> work)
{
    // Counted before creation, so that a quick thread cannot lower the count first.
    ++m_running;
    try
    {
        thread = std::thread([this, work = std::move(work)] {
            work();
            --m_running;
        });
    }
    catch (...)
    {
        --m_running;
        throw;
    }
}

} // namespace Trellick::SDK
