#include "FileDownloader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <system_error>

#include "HttpResponseHelper.h"
#include "WebService.h"
#include "appfw/ErrorInfo.h"
#include "appfw/net/NetworkErrors.h"
#include "appfw/net/NetworkException.h"

namespace Trellick::SDK {

using appfw::AppFrameworkException;
using appfw::net::HttpResponseHelper;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::IHttpResponse;
using appfw::net::NetworkException;

namespace {

constexpr int kRetryPauseMs = 1000;        // between failed attempts
constexpr int kAfterTimeoutLimitMs = 1000; // inactivity limit of the attempt after a wait time-out
constexpr int kPollMs = 10;                // while suspended or throttled
// Bounds of the received data waiting for the writer. Above the upper one the
// request is ended and the next one (for the rest of the file) is sent once
// the writer has brought the queue under the lower one: a network faster than
// the disk must not fill the memory.
constexpr long long kQueueUpperBytes = 16LL * 1024 * 1024;
constexpr long long kQueueLowerBytes = 8LL * 1024 * 1024;

bool IsSuccessStatus(int statusCode)
{
    return statusCode >= 200 && statusCode <= 299;
}

// The status code of a response, 0 without one; throws when it cannot be read.
int ReadStatusCode(IHttpResponse* pResponse)
{
    if (pResponse == nullptr)
        return 0;
    int statusCode = 0;
    const HRESULT hr = pResponse->GetStatusCode(&statusCode);
    if (FAILED(hr))
        throw NetworkException("Failed to get status code.", hr);
    return statusCode;
}

std::string ReadReasonPhrase(IHttpResponse* pResponse)
{
    return pResponse != nullptr ? HttpResponseHelper::GetReasonPhrase(pResponse) : std::string();
}

} // namespace

FileDownloader::FileDownloader(WebService* pWebService, FileDownloaderMemoryLimit::FreeMemoryProbe probe)
    : Unknown("FileDownloader", nullptr), m_pWebService(pWebService), m_memoryLimit(m_log, std::move(probe))
{
    static_cast<IWebService*>(m_pWebService)->AddRef();
    m_pError = new appfw::ErrorInfo();
}

FileDownloader::~FileDownloader()
{
    StopDownload();
    ClearQueue();
    static_cast<IWebService*>(m_pWebService)->Release();
    m_log.SetLogger(nullptr);
    if (m_pLogManager != nullptr)
        m_pLogManager->Release();
}

HRESULT FileDownloader::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == appfw::net::IID_IHttpDownloadEventListener)
        return GetInterface(static_cast<appfw::net::IHttpDownloadEventListener*>(this), ppOut);
    if (iid == IID_IFileDownloader)
        return GetInterface(static_cast<IFileDownloader*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

FileDownloadStatus FileDownloader::GetDownloadStatus()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_status;
}

FileDownloadProgress FileDownloader::GetDownloadProgress()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_progress;
}

HRESULT FileDownloader::GetDownloadError(appfw::IErrorInfo** ppIError)
{
    if (ppIError == nullptr)
        return E_POINTER;
    *ppIError = nullptr;
    std::lock_guard<std::mutex> lock(m_stateMutex);
    switch (m_status)
    {
    case FileDownloadStatus::Idle:
    case FileDownloadStatus::Downloading:
        return AFW_E_NOT_OPEN;
    case FileDownloadStatus::Failed:
        *ppIError = ComPtr<appfw::IErrorInfo>(m_pError).Detach();
        return S_OK;
    default:
        return S_FALSE;
    }
}

HRESULT FileDownloader::SetLogManager(appfw::logging::ILogManager* pILogManager)
{
    if (m_pLogManager != nullptr)
    {
        m_log.SetLogger(nullptr);
        m_pLogManager->Release();
    }
    m_pLogManager = pILogManager;
    if (m_pLogManager != nullptr)
    {
        m_pLogManager->AddRef();
        m_log.SetLogManager(m_pLogManager, "FileDownloader");
    }
    return S_OK;
}

HRESULT FileDownloader::SetQueueLimitMBSize(int upperMB, int lowerMB)
{
    m_memoryLimit.SetQueueLimit(upperMB, lowerMB);
    return S_OK;
}

HRESULT FileDownloader::SetAppMemoryLimitMBSize(int upperMB, int lowerMB)
{
    m_memoryLimit.SetAppMemoryLimit(upperMB, lowerMB);
    return S_OK;
}

HRESULT FileDownloader::SetUsedAppMemoryMBSize(int usedMB)
{
    m_memoryLimit.SetUsedAppMemory(usedMB);
    return S_OK;
}

HRESULT FileDownloader::StartDownload(const char* url, bool absoluteUrl, const char* filePath, bool ignoreTraffic,
                                      long long startPos, int timeoutMs)
{
    if (url == nullptr || filePath == nullptr)
        return E_POINTER;
    if (*url == '\0' || *filePath == '\0')
        return E_INVALIDARG;

    std::lock_guard<std::mutex> control(m_controlMutex);
    if (GetDownloadStatus() == FileDownloadStatus::Downloading || !JoinFinishedThreads())
        return S_FALSE;

    m_filePath = filePath;
    const long long position = std::max(startPos, 0LL);
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_resumePos = position;
        m_startPos = position;
        m_progress = FileDownloadProgress();
        m_progress.writtenBytes = position;
        m_progress.speed = -1;
        m_progress.remainingTime = -1;
    }
    ResetError("FileDownloader::StartDownload");
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_status = m_memoryLimit.IsUpperLimit(m_filePath) ? FileDownloadStatus::Suspended
                                                          : FileDownloadStatus::Downloading;
    }
    m_queuedMode = true;
    m_stop = false;

    Job job;
    job.url = url;
    job.absoluteUrl = absoluteUrl;
    job.filePath = filePath;
    job.ignoreTraffic = ignoreTraffic;
    job.startPos = startPos;
    job.timeoutMs = timeoutMs;
    return StartThreads(job, true);
}

HRESULT FileDownloader::StopDownload()
{
    std::lock_guard<std::mutex> control(m_controlMutex);
    LOG_INFO(m_log, "Stop download : FileName=%s", m_filePath.c_str());
    if (!m_downloadThread.joinable())
        return S_FALSE;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_stop = true;
    }
    m_stopSignal.notify_all();
    m_downloadThread.join();
    if (m_writeThread.joinable())
        m_writeThread.join();
    ClearQueue();
    return S_OK;
}

bool FileDownloader::JoinFinishedThreads()
{
    if (m_runningThreads > 0)
        return false;
    if (m_downloadThread.joinable())
        m_downloadThread.join();
    if (m_writeThread.joinable())
        m_writeThread.join();
    return true;
}

HRESULT FileDownloader::StartThreads(const Job& job, bool queued)
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        std::queue<ReceivedData>().swap(m_queue);
        m_queuedBytes = 0;
        m_writeFailed = false;
    }
    m_throttled = false;
    m_downloadEnded = false;
    try
    {
        ++m_runningThreads;
        m_downloadThread = std::thread(queued ? &FileDownloader::DownloadThread : &FileDownloader::DirectDownloadThread,
                                       this, job);
    }
    catch (const std::system_error& error)
    {
        --m_runningThreads;
        Fail(E_FAIL, std::string("Failed to start the download thread. : ") + error.what());
        return E_FAIL;
    }
    if (!queued)
        return S_OK;
    try
    {
        ++m_runningThreads;
        m_writeThread = std::thread(&FileDownloader::WriteFileThread, this, job);
    }
    catch (const std::system_error& error)
    {
        --m_runningThreads;
        // Without a writer nothing may be queued: stop the download thread.
        Fail(E_FAIL, std::string("Failed to start the write file thread. : ") + error.what());
        StopQueue();
        {
            std::lock_guard<std::mutex> lock(m_stateMutex);
            m_stop = true;
        }
        m_stopSignal.notify_all();
        m_downloadThread.join();
        return E_FAIL;
    }
    return S_OK;
}

void FileDownloader::ResetError(const char* source)
{
    ComPtr<appfw::IErrorInfo> pError(new appfw::ErrorInfo());
    pError->SetSource(source);
    std::lock_guard<std::mutex> lock(m_stateMutex);
    // A fresh object: a caller may still read the one of the previous download.
    m_pError = pError;
}

void FileDownloader::Fail(HRESULT code, const std::string& message)
{
    const std::string text =
        AppFrameworkException::FormatMessage("[0x%08X] %s", static_cast<unsigned int>(code), message.c_str());
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (m_status == FileDownloadStatus::Failed)
        return;
    m_pError->SetError(text.c_str());
    m_status = FileDownloadStatus::Failed;
}

void FileDownloader::SleepUnlessStopped(int ms)
{
    std::unique_lock<std::mutex> lock(m_stateMutex);
    m_stopSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
}

ComPtr<IHttpClient> FileDownloader::GetHttpClient()
{
    ComPtr<IHttpClient> pClient;
    const HRESULT hr = m_pWebService->GetHttpClient(&pClient);
    if (FAILED(hr))
        throw NetworkException("Failed to create HTTP request.", hr);
    return pClient;
}

HRESULT FileDownloader::CreateRequest(const Job& job, appfw::net::HttpRequestType type,
                                      ComPtr<IHttpRequest>& pRequest)
{
    return m_pWebService->CreateHttpRequest(type, job.url.c_str(), job.absoluteUrl, &pRequest);
}

void FileDownloader::Enqueue(ReceivedData data)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_writeFailed)
        return;
    m_queuedBytes += data.size;
    m_queue.push(std::move(data));
}

void FileDownloader::ClearQueue()
{
    std::queue<ReceivedData> dropped;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.swap(dropped);
    m_queuedBytes = 0;
}

void FileDownloader::StopQueue()
{
    std::queue<ReceivedData> dropped;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_writeFailed = true;
    m_queue.swap(dropped);
    m_queuedBytes = 0;
}

long long FileDownloader::QueuedBytes()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queuedBytes;
}

bool FileDownloader::TakeChunk(ReceivedData& chunk)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_queue.empty())
        return false;
    chunk = std::move(m_queue.front());
    m_queue.pop();
    m_queuedBytes -= chunk.size;
    return true;
}

bool FileDownloader::ReachedEnd(long long position)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_progress.totalBytes > 0 && position >= m_progress.totalBytes;
}

bool FileDownloader::HasWriteFailed()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_writeFailed;
}

void FileDownloader::DownloadThread(Job job)
{
    LOG_INFO(m_log, "Start download thread : StartPos=%lld, URL=%s, FileName=%s", job.startPos, job.url.c_str(),
             job.filePath.c_str());
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        m_deliveredBytes = 0;
        m_carriedBytes = 0;
    }
    ClearQueue();

    HRESULT lastResult = S_OK;
    try
    {
        lastResult = RunAttempts(job);
    }
    catch (const AppFrameworkException& failure)
    {
        lastResult = failure.GetCode();
        LOG_ERROR(m_log, "[0x%08X] Failed to download.(%s)", static_cast<unsigned int>(lastResult), failure.what());
        Fail(lastResult, failure.what());
    }
    catch (const std::exception& failure)
    {
        lastResult = E_FAIL;
        LOG_ERROR(m_log, "[0x%08X] Failed to download.(%s)", static_cast<unsigned int>(lastResult), failure.what());
        Fail(lastResult, failure.what());
    }

    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_status != FileDownloadStatus::Failed)
        {
            if (FAILED(lastResult))
                m_status = FileDownloadStatus::Failed;
            else if (lastResult == S_FALSE || m_stop)
                m_status = FileDownloadStatus::Stopped;
            else
                m_status = FileDownloadStatus::Received;
        }
    }
    m_downloadEnded = true;
    LOG_INFO(m_log, "End download thread : StartPos=%lld, URL=%s, FileName=%s", job.startPos, job.url.c_str(),
             job.filePath.c_str());
    --m_runningThreads;
}

HRESULT FileDownloader::RunAttempts(const Job& job)
{
    long long resumePos;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        resumePos = m_resumePos;
    }
    FILE* pFile = std::fopen(job.filePath.c_str(), resumePos > 0 ? "ab" : "wb");
    if (pFile == nullptr)
    {
        LOG_ERROR(m_log, "Failed to open file.");
        throw NetworkException(AppFrameworkException::FormatMessage("Failed to open file : FileName=%s",
                                                                     job.filePath.c_str()),
                               AFW_E_FILE_ACCESS);
    }
    m_pFile = pFile;

    int attemptTimeout = job.timeoutMs;
    HRESULT lastResult = S_OK;
    for (;;)
    {
        if (m_stop || HasWriteFailed())
            break;
        if (m_throttled)
        {
            if (QueuedBytes() > kQueueLowerBytes)
            {
                SleepUnlessStopped(1);
                continue;
            }
            m_throttled = false;
        }
        if (GetDownloadStatus() == FileDownloadStatus::Suspended)
        {
            if (!m_memoryLimit.IsLowerLimit(job.filePath))
            {
                SleepUnlessStopped(kPollMs);
                continue;
            }
            LOG_INFO(m_log, "Resume download :  FileName=%s", job.filePath.c_str());
            std::lock_guard<std::mutex> lock(m_stateMutex);
            if (m_status == FileDownloadStatus::Suspended)
                m_status = FileDownloadStatus::Downloading;
        }

        ComPtr<IHttpRequest> pRequest;
        const HRESULT created = CreateRequest(job, appfw::net::HttpRequestType::GET, pRequest);
        if (FAILED(created))
        {
            LOG_WARN(m_log, "Failed to create HTTP Request.(0x%08X)", static_cast<unsigned int>(created));
            throw NetworkException("Failed to create HTTP request.", created);
        }
        long long rangeStart;
        {
            std::lock_guard<std::mutex> lock(m_stateMutex);
            rangeStart = m_resumePos;
        }
        if (rangeStart > 0)
            pRequest->AddHeader("Range", ("bytes=" + std::to_string(rangeStart) + "-").c_str());
        if (job.ignoreTraffic)
            pRequest->AddHeader("ignoreTraffic", "true");
        {
            std::lock_guard<std::mutex> lock(m_stateMutex);
            m_requestStart = Clock::now();
        }
        LOG_INFO(m_log, "Start download : Range=%lld, FileName=%s", rangeStart, job.filePath.c_str());

        ComPtr<IHttpClient> pClient = GetHttpClient();
        ComPtr<IHttpResponse> pResponse;
        m_pAttemptClient = pClient.Get();
        lastResult = pClient->Download(pRequest, static_cast<appfw::net::IHttpDownloadEventListener*>(this),
                                       &pResponse, attemptTimeout);
        m_pAttemptClient = nullptr;

        int pauseMs = 0;
        int statusCode = 0;
        if (FAILED(lastResult) && m_throttled)
        {
            // Ended here because the queue was full, which is no failure: the
            // next request goes out as soon as the writer has caught up.
            statusCode = ReadStatusCode(pResponse);
            lastResult = S_OK;
        }
        else if (FAILED(lastResult))
        {
            statusCode = ReadStatusCode(pResponse);
            const std::string reason = ReadReasonPhrase(pResponse);
            LOG_WARN(m_log, "Failed to send HTTP Request.(0x%08X) : Response Status Code=%d, Reason Phrase=%s",
                     static_cast<unsigned int>(lastResult), statusCode, reason.c_str());
            if (lastResult == appfw::net::AFW_NETWORK_E_REQUEST_TIMEOUT)
            {
                attemptTimeout = kAfterTimeoutLimitMs;
            }
            else
            {
                pauseMs = kRetryPauseMs;
                if (lastResult != appfw::net::AFW_NETWORK_E_REQUESTS_PENDING)
                    attemptTimeout = job.timeoutMs;
            }
        }
        else
        {
            statusCode = ReadStatusCode(pResponse);
            if (!IsSuccessStatus(statusCode))
            {
                statusCode = ReadStatusCode(pResponse);
                const std::string reason = ReadReasonPhrase(pResponse);
                LOG_WARN(m_log, "Failed to HTTP Response.(0x%08X) : Response Status Code=%d, Reason Phrase=%s",
                         static_cast<unsigned int>(lastResult), statusCode, reason.c_str());
                pauseMs = kRetryPauseMs;
                lastResult = appfw::net::AFW_NETWORK_E_HTTP_STATUS;
            }
        }
        pResponse.Reset();
        pRequest.Reset();

        // What this attempt queued: the bytes set aside by a suspension and those
        // delivered since.
        long long attemptBytes;
        bool suspended;
        {
            std::lock_guard<std::mutex> lock(m_carryMutex);
            suspended = m_carriedBytes != 0;
            attemptBytes = m_carriedBytes + m_deliveredBytes;
            m_carriedBytes = 0;
            m_deliveredBytes = 0;
        }

        if (rangeStart > 0 && statusCode == 416)
        {
            // The file on disk already reaches the end of the remote file: asking
            // again would be refused again.
            throw NetworkException(AppFrameworkException::FormatMessage(
                                       "Requested range not satisfiable : StartPos=%lld, FileName=%s", rangeStart,
                                       job.filePath.c_str()),
                                   FILEDOWNLOAD_E_RANGE_NOT_SATISFIABLE);
        }
        if (rangeStart > 0 && statusCode == 200)
        {
            // The server ignored the range and sent the file from its first byte,
            // which went behind the part already there: start the file over.
            LOG_WARN(m_log, "Range ignored by the server, download from the beginning : FileName=%s",
                     job.filePath.c_str());
            ReceivedData restart;
            restart.truncateTo = 0;
            Enqueue(std::move(restart));
            std::lock_guard<std::mutex> lock(m_stateMutex);
            m_resumePos = 0;
        }
        else if (statusCode != 0 && !IsSuccessStatus(statusCode))
        {
            // The body of an error answer is no part of the file.
            if (attemptBytes > 0)
            {
                ReceivedData cut;
                cut.truncateTo = rangeStart;
                Enqueue(std::move(cut));
            }
        }
        else if (FAILED(lastResult) || (suspended && !ReachedEnd(rangeStart + attemptBytes)))
        {
            std::lock_guard<std::mutex> lock(m_stateMutex);
            m_resumePos += attemptBytes;
        }
        else
        {
            // The whole file has arrived (also when a pause came too late to
            // end the request before its last byte).
            break;
        }
        if (pauseMs > 0)
            SleepUnlessStopped(pauseMs);
    }
    return lastResult;
}

HRESULT FileDownloader::OnDataRecieved(const void* data, int size, unsigned long long requestId)
{
    if (m_stop)
        return S_FALSE;
    if (m_pFile.load() == nullptr)
        return E_UNEXPECTED;
    if (!m_queuedMode)
        return WriteDirect(data, size);
    if (size <= 0)
        return S_OK;

    ReceivedData chunk;
    chunk.data.reset(new (std::nothrow) char[static_cast<size_t>(size)]);
    if (!chunk.data)
        return E_OUTOFMEMORY;
    std::memcpy(chunk.data.get(), data, static_cast<size_t>(size));
    chunk.size = size;
    long long queuedBytes;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_writeFailed)
            return S_FALSE;   // the writer has stopped: nothing more is queued
        m_queuedBytes += size;
        queuedBytes = m_queuedBytes;
        m_queue.push(std::move(chunk));
    }
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        m_deliveredBytes += size;
    }

    bool paused = false;
    if (m_memoryLimit.IsUpperLimit(m_filePath))
        paused = PauseRequest(requestId, true);
    else if (queuedBytes > kQueueUpperBytes)
        paused = PauseRequest(requestId, false);
    if (m_stop)
        return S_FALSE;
    // A failure answer makes the client end the request at once, before the
    // data it has already taken in from the network reaches the queue.
    return paused ? E_FAIL : S_OK;
}

bool FileDownloader::PauseRequest(unsigned long long requestId, bool suspend)
{
    long long total, resumePos;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        total = m_progress.totalBytes;
        resumePos = m_resumePos;
    }
    long long delivered;
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        delivered = m_deliveredBytes;
    }
    // The last piece of the file (or any piece of an answer of unknown length)
    // ends the request anyway.
    if (delivered + resumePos >= total)
        return false;

    if (suspend)
        LOG_INFO(m_log, "Suspend download : StartPos=%lld, DataSize=%lld, FileName=%s", resumePos, delivered,
                 m_filePath.c_str());
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        m_carriedBytes += m_deliveredBytes;
        m_deliveredBytes = 0;
    }
    if (suspend)
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_status == FileDownloadStatus::Downloading)
            m_status = FileDownloadStatus::Suspended;
    }
    else
    {
        m_throttled = true;
    }
    IHttpClient* pClient = m_pAttemptClient;
    if (pClient != nullptr)
        pClient->AbortRequest(requestId);
    return true;
}

HRESULT FileDownloader::OnUpdateProgress(long long received, long long total)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (received == 0 && total == 0)
        return m_stop ? S_FALSE : S_OK;
    if (m_stop)
        return S_FALSE;

    const long long resumePos = m_queuedMode ? m_resumePos : 0;
    m_progress.receivedBytes = resumePos + received;
    m_progress.totalBytes = total + resumePos;
    if (!m_queuedMode && total > 0)
        m_progress.percent = static_cast<float>(static_cast<double>(received) / static_cast<double>(total) * 100.0);

    const long long elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_requestStart).count();
    if (elapsedMs >= 1)
    {
        const double speed = static_cast<double>(received) / static_cast<double>(elapsedMs) * 1000.0;
        m_progress.speed = static_cast<int32_t>(std::min(speed, static_cast<double>(INT32_MAX)));
        if (!m_queuedMode && m_progress.speed > 0)
            m_progress.remainingTime = static_cast<int32_t>((total - received) / m_progress.speed);
    }
    return S_OK;
}

} // namespace Trellick::SDK
