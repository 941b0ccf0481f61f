/*
 * Keeps the status, progress, positions, error object and stop flag of one download consistent
 * between threads. The methods here that touch these fields lock m_mutex themselves, so two calls
 * in a row are not atomic and a choice that depends on the current status must be made inside one
 * method. BeginAt or BeginDirect prepares a download, and BeginRequest or MarkRequestStart sets
 * the clock that RecordReceived measures from. EndDownloadThread turns the last result into
 * Received, Stopped or Failed, and CompleteIfReceived turns Received into Completed. Fail,
 * MarkStopped and EndDownloadThread keep an earlier failure, while SetStatus overwrites whatever
 * is there.
 */
#include "FileDownloader/DownloadState.h"

#include <algorithm>
#include <cstdint>

#include "appfw/AppFrameworkException.h"
#include "appfw/ErrorInfo.h"

namespace Trellick::SDK {

// An error object exists from the start, because Fail writes into m_pError without a null check.
DownloadState::DownloadState() : m_pError(new appfw::ErrorInfo()) {}

FileDownloadStatus DownloadState::Status()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

FileDownloadProgress DownloadState::Progress()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_progress;
}

HRESULT DownloadState::GetError(appfw::IErrorInfo** ppError)
{
    if (ppError == nullptr)
        return E_POINTER;
    *ppError = nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    switch (m_status)
    {
    case FileDownloadStatus::Idle:
    case FileDownloadStatus::Downloading:
        return AFW_E_NOT_OPEN;
    // The copied ComPtr takes its own reference and Detach passes it to the caller, who must
    // release it; the object stays valid even after ResetError replaces m_pError.
    case FileDownloadStatus::Failed:
        *ppError = ComPtr<appfw::IErrorInfo>(m_pError).Detach();
        return S_OK;
    default:
        return S_FALSE;
    }
}

void DownloadState::ResetError(const char* source)
{
    // Built and named before the lock is taken, so that the lock covers only the swap.
    ComPtr<appfw::IErrorInfo> pFresh(new appfw::ErrorInfo());
    pFresh->SetSource(source);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pError = pFresh;
}

void DownloadState::Fail(HRESULT code, const std::string& message)
{
    const std::string text = appfw::AppFrameworkException::FormatMessage(
        "[0x%08X] %s", static_cast<unsigned int>(code), message.c_str());
    std::lock_guard<std::mutex> lock(m_mutex);
    // The first failure wins: a later one, often just its consequence, changes neither text nor
    // status.
    if (m_status == FileDownloadStatus::Failed)
        return;
    // The text is set before the status under one lock, so GetError cannot see this failure
    // without its text.
    m_pError->SetError(text.c_str());
    m_status = FileDownloadStatus::Failed;
}

void DownloadState::SetStatus(FileDownloadStatus status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status = status;
}

void DownloadState::ChangeStatus(FileDownloadStatus from, FileDownloadStatus to)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_status == from)
        m_status = to;
}

void DownloadState::MarkStopped()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_status != FileDownloadStatus::Failed)
        m_status = FileDownloadStatus::Stopped;
}

void DownloadState::CompleteIfReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A stop or failure that came in first is left alone, so only a fully received download can
    // complete.
    if (m_status == FileDownloadStatus::Received)
    {
        m_status = FileDownloadStatus::Completed;
        m_progress.percent = Percent(m_progress.writtenBytes, m_progress.totalBytes);
    }
}

void DownloadState::EndDownloadThread(HRESULT lastResult)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A failure is tested before the stop, so a failing lastResult gives Failed even when a stop
    // was requested.
    if (m_status == FileDownloadStatus::Failed)
        return;
    if (FAILED(lastResult))
        m_status = FileDownloadStatus::Failed;
    else if (lastResult == S_FALSE || m_stop)
        m_status = FileDownloadStatus::Stopped;
    else
        m_status = FileDownloadStatus::Received;
}

void DownloadState::RequestStop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    // Notified after the lock is released, so that a woken thread can take it at once.
    m_stopSignal.notify_all();
}

void DownloadState::SleepUnlessStopped(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate makes a spurious wake-up go on waiting, and a stop that is already set ends
    // the pause without any wait.
    m_stopSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
}

void DownloadState::BeginAt(long long position)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resumePos = position;
    m_startPos = position;
    m_progress = FileDownloadProgress();
    // Bytes before position count as written already: a start at 1000 reports 1000 written before
    // anything arrives.
    m_progress.writtenBytes = position;
    // -1 stands until a speed and a remaining time have been measured.
    m_progress.speed = -1;
    m_progress.remainingTime = -1;
}

void DownloadState::BeginDirect(bool resetProgress)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (resetProgress)
    {
        m_progress = FileDownloadProgress();
        m_progress.speed = -1;
        m_progress.remainingTime = -1;
    }
    // m_startPos is not touched here, so StartPosition still gives the value of the last BeginAt.
    m_resumePos = 0;
}

void DownloadState::MarkRequestStart()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requestStart = Clock::now();
}

void DownloadState::BeginRequest(long long rangeStart)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requestStart = Clock::now();
    // This may lower the count, unlike RaiseReceived: after 1500 received bytes, a request from
    // 1000 reports 1000 again.
    m_progress.receivedBytes = rangeStart;
}

long long DownloadState::StartPosition()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_startPos;
}

long long DownloadState::ResumePosition()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resumePos;
}

void DownloadState::SetResumePosition(long long position)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resumePos = position;
}

void DownloadState::RaiseReceived(long long position)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progress.receivedBytes = std::max<long long>(m_progress.receivedBytes, position);
}

void DownloadState::ResetReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progress.receivedBytes = 0;
}

void DownloadState::SetTotal(long long total)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progress.totalBytes = total;
}

HRESULT DownloadState::RecordReceived(long long bodyStart, long long received, long long total, long long knownTotal,
                                      bool withEstimate)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A call with both values 0 carries no progress, so the known total and percent are not
    // overwritten; only the stop is answered.
    if (received == 0 && total == 0)
        return m_stop ? S_FALSE : S_OK;
    if (m_stop)
        return S_FALSE;

    // Body counts become file positions: with bodyStart 1000 and received 200 the count is 1200,
    // but an earlier 1500 would stay.
    m_progress.receivedBytes = std::max<long long>(m_progress.receivedBytes, bodyStart + received);
    // Without a known total, a body of 5000 bytes starting at 1000 means a file of 6000. The
    // percent below covers the body alone, here 200 of 5000, which is 4.
    m_progress.totalBytes = knownTotal >= 0 ? knownTotal : total + bodyStart;
    if (withEstimate && total > 0)
        m_progress.percent = Percent(received, total);

    const long long elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_requestStart).count();
    // Less than a full millisecond would divide by zero, so the previous speed and estimate stay.
    if (elapsedMs >= 1)
    {
        const double speed = static_cast<double>(received) / static_cast<double>(elapsedMs) * 1000.0;
        // Capped before the cast, since converting a double beyond the int32_t range is undefined.
        // 200 bytes in 50 ms give 4000 bytes per second, and the 4800 left of 5000 give 1 second,
        // as the division drops the fraction.
        m_progress.speed = static_cast<int32_t>(std::min(speed, static_cast<double>(INT32_MAX)));
        if (withEstimate && m_progress.speed > 0)
            m_progress.remainingTime = static_cast<int32_t>((total - received) / m_progress.speed);
    }
    return S_OK;
}

void DownloadState::AddWritten(long long bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progress.writtenBytes += bytes;
}

void DownloadState::SetWritten(long long bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progress.writtenBytes = bytes;
}

void DownloadState::RecordWritten(long long bytes, long long elapsedMs, long long speedBase)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progress.writtenBytes += bytes;
    // Here the percent covers the whole file, including the part that was on disk before the
    // start.
    if (m_progress.totalBytes > 0)
        m_progress.percent = Percent(m_progress.writtenBytes, m_progress.totalBytes);
    if (elapsedMs >= 1)
    {
        // speedBase keeps bytes from before the writer's start out of its speed: 3000 written, a
        // base of 1000 and 500 ms give 4000 per second, so a total of 11000 leaves 2 seconds.
        const double speed =
            static_cast<double>(m_progress.writtenBytes - speedBase) / static_cast<double>(elapsedMs) * 1000.0;
        const long long writerSpeed = static_cast<long long>(std::min(speed, static_cast<double>(INT32_MAX)));
        // A speed below one byte per second truncates to 0 and must not become the divisor.
        if (writerSpeed > 0)
            m_progress.remainingTime =
                static_cast<int32_t>((m_progress.totalBytes - m_progress.writtenBytes) / writerSpeed);
    }
}

// Takes no lock, so it can be called by methods that hold m_mutex, which is not recursive. An
// unknown or empty whole gives 0.
float DownloadState::Percent(long long part, long long whole)
{
    if (whole <= 0)
        return 0.0f;
    return static_cast<float>(std::min(100.0, static_cast<double>(part) / static_cast<double>(whole) * 100.0));
}

} // namespace Trellick::SDK
