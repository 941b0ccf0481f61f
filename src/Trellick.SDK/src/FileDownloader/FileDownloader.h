#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "FileDownloader/FileDownloaderMemoryLimit.h"
#include "FileDownloader/ReceivedDataQueue.h"
#include "FileDownloader/ResumeDecision.h"
#include "Trellick/SDK/IFileDownloadValidator.h"
#include "Trellick/SDK/IFileDownloader.h"
#include "appfw/Unknown.h"
#include "appfw/logging/LoggerHelper.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/IHttpDownloadControl.h"
#include "appfw/net/IHttpDownloadEventListener.h"
#include "comptr.h"

namespace Trellick::SDK {

class WebService;

// Fetches one file of the service into a local file while the caller polls.
//
// StartDownload is the resumable download: a download thread sends GET requests
// (ranged for the rest of the file once part of it is there) and retries until
// the file is complete, the caller stops it, or five attempts in a row got no
// further (the download then fails with the latest reason); the HTTP client hands each
// received piece to OnDataRecieved, which queues it for the write-file thread.
// The download suspends itself while a memory threshold is crossed; while the
// writer is too far behind it holds the data back in the HTTP client, which
// holds the server back. A download is complete only when the file holds as many
// bytes as the answers announced, and each answer's head is checked against the
// request before any of its body reaches the file (IHttpDownloadControl) by the
// resume decision (ResumeDecision). A resumed request names the version of the
// bytes on disk (If-Range with the validator of the answer they came from,
// IFileDownloadValidator): a file that has changed on the server is downloaded
// again from its first byte, never spliced from two versions.
// StartRangeDownload and StartDownloadByPost send one request whose data is
// written straight to the file on the HTTP client's thread (direct mode).
//
// Locks: the state lock guards status, progress, resume position and error
// object; the carry lock the running attempt (its
// delivered and carried byte counts), the resume decision and the validator of
// the bytes in the file. No two are held at once (the memory limits take their own locks
// inside the state lock only).
class FileDownloader : public Unknown,
                       public IFileDownloader,
                       public IFileDownloadValidator,
                       public appfw::net::IHttpDownloadEventListener,
                       public appfw::net::IHttpDownloadControl
{
public:
    // Keeps a reference on the web service, whose request creation and HTTP client
    // carry every request. probe replaces the free-memory measurement (tests);
    // null measures the machine.
    explicit FileDownloader(WebService* pWebService, FileDownloaderMemoryLimit::FreeMemoryProbe probe = nullptr);
    ~FileDownloader() override;

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // IFileDownloader
    FileDownloadStatus GetDownloadStatus() override;
    FileDownloadProgress GetDownloadProgress() override;
    HRESULT GetDownloadError(appfw::IErrorInfo** ppIError) override;
    HRESULT StartDownload(const char* url, bool absoluteUrl, const char* filePath, bool ignoreTraffic,
                          long long startPos, int timeoutMs) override;
    HRESULT StartRangeDownload(const char* url, bool absoluteUrl, const char* filePath, const char* range,
                               bool ignoreTraffic) override;
    HRESULT StartDownloadByPost(const char* url, bool absoluteUrl, const char* filePath,
                                const char* password) override;
    HRESULT StopDownload() override;
    HRESULT SetLogManager(appfw::logging::ILogManager* pILogManager) override;
    HRESULT SetQueueLimitMBSize(int upperMB, int lowerMB) override;
    HRESULT SetAppMemoryLimitMBSize(int upperMB, int lowerMB) override;
    HRESULT SetUsedAppMemoryMBSize(int usedMB) override;

    // IFileDownloadValidator
    HRESULT SetValidator(const char* validator) override;
    HRESULT GetValidator(char* buffer, int size, int* pLength) override;

    // IHttpDownloadEventListener
    HRESULT OnDataRecieved(const void* data, int size, unsigned long long requestId) override;
    HRESULT OnUpdateProgress(long long received, long long total) override;

    // IHttpDownloadControl
    HRESULT OnResponseStarted(int statusCode, const appfw::net::HttpHeader* pHeaders, int count) override;
    HRESULT IsReadyForData() override;
    HRESULT IsStopRequested() override;

private:
    using Clock = std::chrono::steady_clock;

    // Why the attempts do not finish: the latest failure since the file last grew.
    struct Failure
    {
        HRESULT code = S_OK;
        std::string message;
    };

    // What a start hands to its threads: copies of the caller's arguments.
    struct Job
    {
        std::string url;
        bool absoluteUrl = false;
        std::string filePath;
        bool ignoreTraffic = false;
        long long startPos = 0;
        int timeoutMs = 0;
        std::string range;
        bool post = false;
        bool hasPassword = false;
        std::string password;
    };

    // Joins the threads of an earlier download that have ended; false while
    // one of them still runs.
    bool JoinFinishedThreads();
    // Starts the download thread and, in queued mode, the write-file thread;
    // a failure leaves status 7 and no thread running.
    HRESULT StartThreads(const Job& job, bool queued);
    // A fresh error object whose source names the start.
    void ResetError(const char* source);
    // Sets the status to 7 with the error text, unless it is 7 already.
    void Fail(HRESULT code, const std::string& message);
    // Waits up to ms, returning early when the download is stopped.
    void SleepUnlessStopped(int ms);
    ComPtr<appfw::net::IHttpClient> GetHttpClient();
    HRESULT CreateRequest(const Job& job, appfw::net::HttpRequestType type,
                          ComPtr<appfw::net::IHttpRequest>& pRequest);

    // Resumable download (FileDownloaderThread.cpp).
    void DownloadThread(Job job);
    HRESULT RunAttempts(const Job& job);
    // Sends one request and waits for it; the attempt's failure, if any, goes to failure.
    HRESULT RunAttempt(const Job& job, int timeoutMs, long long rangeStart, int& statusCode, Failure& failure);
    // Begins the attempt's request: its Range and If-Range as the resume decision asks.
    void BeginAttempt(long long rangeStart, appfw::net::IHttpRequest* pRequest);
    // Receiving (FileDownloaderReceive.cpp).
    // Ends the running request so that no more data arrives until a memory
    // threshold is clear again; false when the request delivers its last data anyway.
    bool SuspendRequest(unsigned long long requestId);
    void PublishKnownTotal();
    // Only http and https URLs are fetched: a start with another absolute URL
    // (a local file, ...) fails with status 7 and the reason as its error text.
    static bool IsFetchableUrl(const char* url, bool absoluteUrl);
    static std::string LoggableUrl(const std::string& url);
    HRESULT RefuseUrl(const char* url, const char* source);
    // Write-file thread (FileDownloaderWriter.cpp).
    void WriteFileThread(Job job);
    bool WriteChunk(FILE* pFile, const ReceivedDataQueue::Item& chunk, const std::string& filePath,
                    Clock::time_point writerStart, long long speedBase);
    bool TruncateFile(FILE* pFile, long long length, const std::string& filePath);
    void FinishFile(const std::string& filePath);
    // After a failed write: the written bytes become what the file holds.
    void CountWrittenBytes(const std::string& filePath);
    // Ends the download as failed because the file could not be written.
    void FailWrite(const std::string& filePath);
    static bool IsFileInPlace(FILE* pFile, const std::string& filePath);
    // part of whole in percent, never above 100.
    static float Percent(long long part, long long whole);
    // Direct mode (FileDownloaderDirect.cpp).
    HRESULT StartDirect(const Job& job, const char* source, bool resetProgress);
    void DirectDownloadThread(Job job);
    HRESULT RunDirectRequest(const Job& job);
    HRESULT WriteDirect(const void* data, int size);

    appfw::logging::ILogManager* m_pLogManager = nullptr;
    WebService* m_pWebService;

    FileDownloadStatus m_status = FileDownloadStatus::Idle;
    FileDownloadProgress m_progress;
    Clock::time_point m_requestStart;
    ComPtr<appfw::IErrorInfo> m_pError;

    std::thread m_downloadThread;
    std::thread m_writeThread;
    std::atomic<int> m_runningThreads{0};

    std::mutex m_controlMutex;   // serialises the starts and StopDownload
    std::mutex m_stateMutex;
    std::mutex m_carryMutex;
    std::condition_variable m_stopSignal;   // with m_stateMutex

    std::atomic<bool> m_stop{false};
    std::string m_filePath;
    std::atomic<FILE*> m_pFile{nullptr};

    long long m_resumePos = 0;
    long long m_deliveredBytes = 0;
    long long m_carriedBytes = 0;
    long long m_startPos = 0;
    // With m_carryMutex: the validator of the bytes the writer has put into
    // the file so far (what callers read).
    std::string m_fileValidator;

    // The received data on its way to the writer; stopped once the file
    // cannot be written (nothing more is queued then).
    ReceivedDataQueue m_queue;
    // The download thread has set its end state and queues nothing more.
    std::atomic<bool> m_downloadEnded{false};
    std::atomic<bool> m_queuedMode{false};
    // The client that carries the running request of the download thread.
    std::atomic<appfw::net::IHttpClient*> m_pAttemptClient{nullptr};

    appfw::logging::LoggerHelper m_log;
    FileDownloaderMemoryLimit m_memoryLimit;
    // With m_carryMutex: what the running request asks for and what its answer
    // showed, what the answers told of the file, the validator of the version
    // being written.
    ResumeDecision m_resume;
};

} // namespace Trellick::SDK
