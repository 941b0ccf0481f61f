#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "Trellick/SDK/FileDownloadProgress.h"
#include "Trellick/SDK/FileDownloadStatus.h"
#include "appfw/IErrorInfo.h"
#include "comptr.h"

namespace Trellick::SDK {

// What a file download reports to its caller and its threads share: status,
// progress, where the next request starts, the error object, and the stop.
// Each operation takes the lock for itself and calls out to nothing under it.
class DownloadState
{
public:
    using Clock = std::chrono::steady_clock;

    DownloadState();

    FileDownloadStatus Status();
    FileDownloadProgress Progress();
    // The error object in status 7 (S_OK); AFW_E_NOT_OPEN in status 0 and 2,
    // else S_FALSE.
    HRESULT GetError(appfw::IErrorInfo** ppError);
    // A fresh error object whose source names the start: a caller may still
    // read the one of the previous download.
    void ResetError(const char* source);
    // Status 7 with the error text "[0x%08X] message", unless failed already.
    void Fail(HRESULT code, const std::string& message);

    void SetStatus(FileDownloadStatus status);
    // Status to when it is from; the other thread may have moved it on meanwhile.
    void ChangeStatus(FileDownloadStatus from, FileDownloadStatus to);
    // Stopped, unless failed already.
    void MarkStopped();
    // Received becomes completed, with the percent of what was written.
    void CompleteIfReceived();
    // The status that the download thread leaves on its end with lastResult:
    // a failure stays, a stop (asked for or answered S_FALSE) is stopped.
    void EndDownloadThread(HRESULT lastResult);

    // Sets the stop and wakes the pauses.
    void RequestStop();
    void ClearStop() { m_stop = false; }
    // Read without the lock: a thread polls it between its steps.
    bool IsStopRequested() const { return m_stop; }
    // Waits up to ms, returning early on a stop.
    void SleepUnlessStopped(int ms);

    // A queued download starting at position of the file: fresh progress.
    void BeginAt(long long position);
    // A direct download, with fresh progress when resetProgress.
    void BeginDirect(bool resetProgress);
    // A request is sent now; with rangeStart it counts as received so far.
    void MarkRequestStart();
    void BeginRequest(long long rangeStart);
    long long StartPosition();
    long long ResumePosition();
    void SetResumePosition(long long position);

    // Received bytes rise to position, never fall.
    void RaiseReceived(long long position);
    void ResetReceived();
    void SetTotal(long long total);
    // The client's progress of the body that starts at bodyStart: received of
    // total (-1 unknown), the file's knownTotal when known (else -1); percent
    // and remaining time only withEstimate. S_FALSE on a stop.
    HRESULT RecordReceived(long long bodyStart, long long received, long long total, long long knownTotal,
                           bool withEstimate);
    void AddWritten(long long bytes);
    void SetWritten(long long bytes);
    // bytes more written, elapsedMs after the writer started with the file at
    // speedBase: percent and remaining time from the writer's speed.
    void RecordWritten(long long bytes, long long elapsedMs, long long speedBase);

    // part of whole in percent, never above 100.
    static float Percent(long long part, long long whole);

private:
    std::mutex m_mutex;
    FileDownloadStatus m_status = FileDownloadStatus::Idle;
    FileDownloadProgress m_progress;
    Clock::time_point m_requestStart;
    long long m_resumePos = 0; // where the next request starts
    long long m_startPos = 0;  // the start position of StartDownload
    ComPtr<appfw::IErrorInfo> m_pError;
    // Set with the lock, so that a pause cannot miss it.
    std::atomic<bool> m_stop{false};
    std::condition_variable m_stopSignal;
};

} // namespace Trellick::SDK
