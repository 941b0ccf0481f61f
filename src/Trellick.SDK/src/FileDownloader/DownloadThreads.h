#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace Trellick::SDK {

// The threads of one download: the download thread and, for a queued
// download, the write-file thread. The downloader starts and joins them under
// its control lock; each thread counts itself out when its work has returned,
// so that a new start can tell ended threads from running ones.
class DownloadThreads
{
public:
    DownloadThreads() = default;
    DownloadThreads(const DownloadThreads&) = delete;
    DownloadThreads& operator=(const DownloadThreads&) = delete;

    // Whether a download thread was started and is not joined yet.
    bool Started() const { return m_download.joinable(); }
    // Joins an earlier download's ended threads; false while one still runs.
    bool JoinFinished();
    // Runs work on a new download (write-file) thread; std::system_error,
    // with no thread started, when none can be made.
    void StartDownload(std::function<void()> work) { Start(m_download, std::move(work)); }
    void StartWriter(std::function<void()> work) { Start(m_writer, std::move(work)); }
    void JoinDownload() { m_download.join(); }
    // Joins the download thread, then the write-file thread if there is one.
    void JoinAll();

private:
    void Start(std::thread& thread, std::function<void()> work);

    std::thread m_download;
    std::thread m_writer;
    std::atomic<int> m_running{0};
};

} // namespace Trellick::SDK
