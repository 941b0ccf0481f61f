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
// The fields are read and written with mutex held.
struct DownloadState
{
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
    // Sets the stop and wakes the pauses.
    void RequestStop();
    // Waits up to ms, returning early on a stop.
    void SleepUnlessStopped(int ms);

    // part of whole in percent, never above 100.
    static float Percent(long long part, long long whole);

    std::mutex mutex;
    FileDownloadStatus status = FileDownloadStatus::Idle;
    FileDownloadProgress progress;
    Clock::time_point requestStart;
    long long resumePos = 0;   // where the next request starts
    long long startPos = 0;    // the start position of StartDownload
    ComPtr<appfw::IErrorInfo> pError;
    // Read without the mutex; set with it, so that a pause cannot miss it.
    std::atomic<bool> stop{false};

private:
    std::condition_variable m_stopSignal;
};

} // namespace Trellick::SDK
