#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "FileDownloader/AttemptLedger.h"
#include "FileDownloader/DownloadFailure.h"
#include "FileDownloader/DownloadFileWriter.h"
#include "FileDownloader/DownloadJob.h"
#include "FileDownloader/DownloadState.h"
#include "FileDownloader/DownloadThreads.h"
#include "FileDownloader/FileDownloaderMemoryLimit.h"
#include "FileDownloader/ReceivedDataQueue.h"
#include "Trellick/SDK/IFileDownloadValidator.h"
#include "Trellick/SDK/IFileDownloader.h"
#include "WebService/ServiceConnection.h"
#include "appfw/Unknown.h"
#include "appfw/logging/LoggerHelper.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/IHttpDownloadControl.h"
#include "appfw/net/IHttpDownloadEventListener.h"
#include "comptr.h"

namespace Trellick::SDK {

// Fetches one file of the service into a local file while the caller polls.
//
// StartDownload resumes: the download thread sends GET requests (ranged once
// part of the file is there, with If-Range so that a changed file starts
// again from 0) until the file is whole, the caller stops, or five attempts
// in a row got it less than 1 MiB further; an attempt whose answer brings
// less than the progress floor in its window ends then. Each answer's head
// is judged by the resume decision before any body is written; the pieces go
// through the queue to the write-file thread (DownloadFileWriter).
// StartRangeDownload and StartDownloadByPost write one request straight to the file.
//
// Locks: the state's lock and the attempt ledger's; never both at once.
class FileDownloader : public Unknown,
                       public IFileDownloader,
                       public IFileDownloadValidator,
                       public appfw::net::IHttpDownloadEventListener,
                       public appfw::net::IHttpDownloadControl
{
public:
    // The connection's HTTP client carries every request (the downloader shares
    // its ownership, so it may outlive the web service); probe replaces the
    // free-memory measurement (tests), null measures the machine; floor is
    // what each attempt must bring in its time.
    explicit FileDownloader(std::shared_ptr<ServiceConnection> pConnection,
                            FileDownloaderMemoryLimit::FreeMemoryProbe probe = nullptr,
                            AttemptProgressFloor::Limits floor = AttemptProgressFloor::kStandard);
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

    // IHttpDownloadEventListener and IHttpDownloadControl
    HRESULT OnDataRecieved(const void* data, int size, unsigned long long requestId) override;
    HRESULT OnUpdateProgress(long long received, long long total) override;
    HRESULT OnResponseStarted(int statusCode, const appfw::net::HttpHeader* pHeaders, int count) override;
    HRESULT IsReadyForData() override;
    HRESULT IsStopRequested() override;

private:
    // Starts the download thread and, in queued mode, the write-file thread;
    // a failure leaves status 7 and no thread running.
    HRESULT StartThreads(const DownloadJob& job, bool queued);
    ComPtr<appfw::net::IHttpClient> GetHttpClient();
    HRESULT CreateRequest(const DownloadJob& job, appfw::net::HttpRequestType type,
                          ComPtr<appfw::net::IHttpRequest>& pRequest);
    // Resumable download (FileDownloaderThread.cpp).
    void DownloadThread(DownloadJob job);
    HRESULT RunAttempts(const DownloadJob& job);
    // Sends one request and waits for it; the attempt's failure, if any, goes to failure.
    HRESULT RunAttempt(const DownloadJob& job, int timeoutMs, long long rangeStart, int& statusCode,
                       DownloadFailure& failure);
    // Begins the attempt's request: its Range and If-Range as the resume decision asks.
    void BeginAttempt(long long rangeStart, appfw::net::IHttpRequest* pRequest);
    // Receiving (FileDownloaderReceive.cpp). Ends the running request until a
    // memory threshold clears; false when its last data arrives anyway.
    bool SuspendRequest(unsigned long long requestId);
    void PublishKnownTotal();
    // What follows a verdict on an answer: its refusal, or the file cut back
    // or marked as the verdict says.
    HRESULT ApplyVerdict(const ResumeDecision::Verdict& verdict);
    // The bytes held for a sniff, once it decided, go to the file as the
    // body's first unless refused.
    HRESULT TakeSniffed(const AttemptLedger::Sniffed& sniffed, unsigned long long requestId);
    // A held body that ended before it had enough bytes for the sniff is judged whole.
    HRESULT JudgeShortBody();
    // Queues size bytes of the body that go to the file.
    HRESULT Queue(const char* bytes, int size, unsigned long long requestId);
    // Opens the file at the first body byte that goes to it; false, with the
    // download failed, when it cannot be.
    bool OpenFile();
    // A URL that DownloadUrl refuses: status 7 with the reason as error text.
    HRESULT RefuseUrl(const char* url, const char* source);
    void WriteFileThread(std::string filePath);
    // Direct mode (FileDownloaderDirect.cpp).
    HRESULT StartDirect(const DownloadJob& job, const char* source, bool resetProgress);
    void DirectDownloadThread(DownloadJob job);
    HRESULT RunDirectRequest(const DownloadJob& job);
    HRESULT WriteDirect(const void* data, int size);

    appfw::logging::ILogManager* m_pLogManager = nullptr;
    const std::shared_ptr<ServiceConnection> m_pConnection;
    DownloadState m_state;
    DownloadThreads m_threads;
    std::mutex m_controlMutex;   // serialises the starts and StopDownload
    std::string m_filePath;
    std::atomic<FILE*> m_pFile{nullptr};
    // Received data on its way to the writer; stopped once the file cannot be written.
    ReceivedDataQueue m_queue;
    // The download thread has set its end state and queues nothing more.
    std::atomic<bool> m_downloadEnded{false};
    std::atomic<bool> m_queuedMode{false};
    // The client that carries the running request of the download thread.
    std::atomic<appfw::net::IHttpClient*> m_pAttemptClient{nullptr};

    appfw::logging::LoggerHelper m_log;
    DownloadFileWriter m_writer;
    FileDownloaderMemoryLimit m_memoryLimit;
    // What the running request asks for, was told and brought; its own lock.
    AttemptLedger m_ledger;
};

} // namespace Trellick::SDK
