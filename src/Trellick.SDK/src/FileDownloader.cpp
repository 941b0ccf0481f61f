/*
 * Downloads one file over HTTP in the background, resuming from a byte position and repeating
 * failed attempts. One thread sends a request per attempt, and the HTTP client calls back with the
 * answer's head, data and progress; the data is copied into a queue for a writer thread. When
 * memory runs high the running request is aborted, the status becomes Suspended, and the rest is
 * requested later. Status and progress, the attempt's byte counts and the queue have a mutex each,
 * taken one after another and not nested, while m_controlMutex serialises starting and stopping. A
 * validator for a resumed file must be set before the start.
 */
#include "FileDownloader.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <system_error>

#include "FileDownloaderLog.h"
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
constexpr int kPollMs = 10;                // while suspended
// Bound of the received data waiting for the writer: above it the data stays
// in the HTTP client, which stops reading the connection, so a network faster
// than the disk holds the server back instead of filling the memory.
constexpr long long kQueueUpperBytes = 16LL * 1024 * 1024;
// Bound of what all the downloads of the process together keep waiting for
// their writers: parallel downloads share it, while one download alone may
// take up to its own bound. A download with an empty queue always takes data.
constexpr long long kAllQueuesUpperBytes = 24LL * 1024 * 1024;

// Sum of m_queuedBytes over the downloaders of the process. It is atomic because each downloader
// changes it under its own queue mutex, which does not keep the others out.
std::atomic<long long> g_allQueuedBytes{0};

bool IsSuccessStatus(int statusCode)
{
    return statusCode >= 200 && statusCode <= 299;
}

// The status code of a response, 0 without one; throws when it cannot be read.
int ReadStatusCode(IHttpResponse* pResponse)
{
    // 0 lies outside 200 to 299, so IsSuccessStatus rejects a missing response without a null
    // check of its own.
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

// A URL as it may be logged: without the account ("user:password@") and
// without the query and fragment, which may carry tokens.
std::string LoggableUrl(const std::string& url)
{
    // The query and fragment go first, so an '@' or '/' inside them cannot mislead the search for
    // the account. Without a scheme the authority starts at 0: "u:p@host/f?x=1" becomes
    // "u:p@host/f" and then "host/f".
    std::string text = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = text.find("://");
    const size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t at = text.find('@', authority);
    // An '@' after the first '/' belongs to the path and stays. With no '/' find returns npos, the
    // largest value, so the account is still recognised.
    if (at != std::string::npos && at < text.find('/', authority))
        text.erase(authority, at + 1 - authority);
    return text;
}

} // namespace

// The download thread uses the web service for each attempt, so a reference is held until the
// destructor has joined the threads. The error object exists from the start, which lets Fail use
// m_pError without a null check.
FileDownloader::FileDownloader(WebService* pWebService, FileDownloaderMemoryLimit::FreeMemoryProbe probe)
    : Unknown("FileDownloader", nullptr), m_pWebService(pWebService), m_memoryLimit(m_log, std::move(probe))
{
    static_cast<IWebService*>(m_pWebService)->AddRef();
    m_pError = new appfw::ErrorInfo();
}

FileDownloader::~FileDownloader()
{
    // The threads work on this object's members, so they are joined before anything is released.
    // StopDownload returns before its own clearing when no download thread is joinable; the
    // separate ClearQueue covers that case and gives the bytes back to the process-wide count.
    StopDownload();
    ClearQueue();
    static_cast<IWebService*>(m_pWebService)->Release();
    m_log.SetLogger(nullptr);
    if (m_pLogManager != nullptr)
        m_pLogManager->Release();
}

HRESULT FileDownloader::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    // Each cast selects the base subobject that belongs to the requested interface; a pointer to
    // another base would make the caller use the wrong function table.
    if (iid == appfw::net::IID_IHttpDownloadEventListener)
        return GetInterface(static_cast<appfw::net::IHttpDownloadEventListener*>(this), ppOut);
    if (iid == IID_IFileDownloader)
        return GetInterface(static_cast<IFileDownloader*>(this), ppOut);
    if (iid == IID_IFileDownloadValidator)
        return GetInterface(static_cast<IFileDownloadValidator*>(this), ppOut);
    if (iid == appfw::net::IID_IHttpDownloadControl)
        return GetInterface(static_cast<appfw::net::IHttpDownloadControl*>(this), ppOut);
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

// Answers by status: AFW_E_NOT_OPEN while idle or downloading, S_OK with the error object after a
// failure, and S_FALSE with a null pointer otherwise, for example when Suspended or Received.
// Detach leaves the temporary ComPtr's reference with the caller, who must release it.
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

// Sets the version tag that a resumed download sends as If-Range. Call it before a StartDownload
// with a start above 0, since a start at 0 clears it. Null is stored as empty, and an empty
// validator sends no If-Range header. While the status is Downloading nothing changes and S_FALSE
// comes back.
HRESULT FileDownloader::SetValidator(const char* validator)
{
    std::lock_guard<std::mutex> control(m_controlMutex);
    if (GetDownloadStatus() == FileDownloadStatus::Downloading)
        return S_FALSE;
    std::lock_guard<std::mutex> lock(m_carryMutex);
    m_validator = validator != nullptr ? validator : "";
    m_fileValidator = m_validator;
    return S_OK;
}

// Serves a caller in two steps: a null buffer reports the length, without the terminator, through
// pLength; the second call passes a buffer of at least one byte more. A validator of 10 characters
// needs 11 bytes, so a size of 10 gives E_OUTOFMEMORY and leaves the buffer untouched. The copy
// made under the lock keeps length and text consistent.
HRESULT FileDownloader::GetValidator(char* buffer, int size, int* pLength)
{
    std::string validator;
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        validator = m_fileValidator;
    }
    const int length = static_cast<int>(validator.size());
    if (pLength != nullptr)
        *pLength = length;
    if (buffer == nullptr)
        return pLength != nullptr ? S_OK : E_POINTER;
    if (size <= length)
        return E_OUTOFMEMORY;
    validator.copy(buffer, validator.size());
    buffer[length] = '\0';
    return S_OK;
}

// In an absolute URL the first colon must begin "://" and the text before it must be http or
// https, in upper or lower case. The length is tested as well because strncasecmp compares a
// prefix: without it "httpx" would pass as "http".
bool FileDownloader::IsFetchableUrl(const char* url, bool absoluteUrl)
{
    if (!absoluteUrl)
        return true;   // a path on the service, whose own address the user gave
    const char* colon = std::strchr(url, ':');
    if (colon == nullptr || std::strncmp(colon, "://", 3) != 0)
        return false;
    const size_t schemeLength = static_cast<size_t>(colon - url);
    return (schemeLength == 4 && ::strncasecmp(url, "http", 4) == 0) ||
           (schemeLength == 5 && ::strncasecmp(url, "https", 5) == 0);
}

// Records the refusal as a failed download, so a caller polling the status sees Failed besides
// getting E_INVALIDARG. Log and error text both use the shortened URL.
HRESULT FileDownloader::RefuseUrl(const char* url, const char* source)
{
    const std::string shown = LoggableUrl(url);
    FILEDOWNLOADER_LOG_ERROR(m_log, "Only http and https URLs are downloaded. : URL=%s", shown.c_str());
    ResetError(source);
    Fail(E_INVALIDARG, AppFrameworkException::FormatMessage("Only http and https URLs are downloaded. : URL=%s",
                                                            shown.c_str()));
    return E_INVALIDARG;
}

HRESULT FileDownloader::StartDownload(const char* url, bool absoluteUrl, const char* filePath, bool ignoreTraffic,
                                      long long startPos, int timeoutMs)
{
    if (url == nullptr || filePath == nullptr)
        return E_POINTER;
    if (*url == '\0' || *filePath == '\0')
        return E_INVALIDARG;

    // Held until the threads are started, so two callers cannot both pass the check below. A
    // suspended download is not Downloading, but its threads still run, and JoinFinishedThreads
    // turns the call away.
    std::lock_guard<std::mutex> control(m_controlMutex);
    if (GetDownloadStatus() == FileDownloadStatus::Downloading || !JoinFinishedThreads())
        return S_FALSE;
    if (!IsFetchableUrl(url, absoluteUrl))
        return RefuseUrl(url, "FileDownloader::StartDownload");

    m_filePath = filePath;
    // A negative start counts as 0: -5 gives an empty file and no validator, while 4096 keeps both
    // the bytes on disk and the validator and asks for the rest.
    const long long position = std::max(startPos, 0LL);
    if (position == 0)
    {
        // The file starts empty: no bytes of any version are in it.
        std::lock_guard<std::mutex> lock(m_carryMutex);
        m_validator.clear();
        m_fileValidator.clear();
    }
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
        // The status must leave Failed before the threads run, because Fail ignores errors once it
        // is Failed. With memory already above the limit the download begins suspended, and
        // RunAttempts waits before its first request.
        m_status = m_memoryLimit.IsUpperLimit(m_filePath) ? FileDownloadStatus::Suspended
                                                          : FileDownloadStatus::Downloading;
    }
    m_queuedMode = true;
    // A stop leaves this true; unless it is cleared before the threads start, RunAttempts would
    // leave its loop without sending a request.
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

// Blocks until the workers have ended. It holds m_controlMutex while joining them, so a worker
// must neither take that mutex nor call this method. S_FALSE means there was no thread to join; a
// download that ended by itself and was not joined yet still gives S_OK.
HRESULT FileDownloader::StopDownload()
{
    std::lock_guard<std::mutex> control(m_controlMutex);
    FILEDOWNLOADER_LOG_INFO(m_log, "Stop download : FileName=%s", m_filePath.c_str());
    if (!m_downloadThread.joinable())
        return S_FALSE;
    {
        // The flag changes under the mutex SleepUnlessStopped waits with. Otherwise it could be
        // set between that method's check and its wait, and the notification would be lost until
        // the pause ran out.
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_stop = true;
    }
    m_stopSignal.notify_all();
    // The download thread fills the queue, so it is joined first; what is still queued after both
    // joins is dropped.
    m_downloadThread.join();
    if (m_writeThread.joinable())
        m_writeThread.join();
    ClearQueue();
    return S_OK;
}

// Assigning a new thread to a joinable std::thread terminates the process, so the old ones are
// joined before StartThreads. While the counter is above 0 nothing is joined and the caller is
// refused. DownloadThread lowers it as its last step, which keeps the join short.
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

// Resets the shared state and then starts the workers: download and write thread in queued mode,
// the download thread alone in direct mode. The old threads must have been joined, or they would
// see their state change under them.
HRESULT FileDownloader::StartThreads(const Job& job, bool queued)
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        std::queue<ReceivedData>().swap(m_queue);
        // Takes the dropped bytes off the process-wide count too; otherwise they would keep
        // narrowing the room of the other downloads.
        ChangeQueuedBytes(-m_queuedBytes);
        m_writeFailed = false;
    }
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        m_attempt = Attempt();
        m_knownTotal = -1;
        m_rangeUsable = true;
        m_partStale = false;
    }
    m_downloadEnded = false;
    try
    {
        // Counted before the thread exists, because a new thread may finish and count down at
        // once. If it cannot be created the constructor throws, and the catch block takes the
        // count back.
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
        // The closed queue makes RunAttempts leave its loop, and m_stop cuts a pause short.
        // Without them the join below could wait on retries that have no end.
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

// The first failure wins: once the status is Failed, later codes and texts are ignored, so the
// error names the cause and not what followed from it. The code is put before the text; E_FAIL
// gives "[0x80004005] " and the message.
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

// Returns at once when m_stop is already set. The predicate sends a spurious wake-up back to
// waiting, so the pause is not cut short by one.
void FileDownloader::SleepUnlessStopped(int ms)
{
    std::unique_lock<std::mutex> lock(m_stateMutex);
    m_stopSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
}

// A failure here throws and ends the download through DownloadThread, whereas a failed request is
// repeated by RunAttempts.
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

// After a write failure the data is dropped silently; HasWriteFailed tells the caller.
void FileDownloader::Enqueue(ReceivedData data)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_writeFailed)
        return;
    ChangeQueuedBytes(data.size);
    m_queue.push(std::move(data));
}

void FileDownloader::ClearQueue()
{
    // Declared before the lock and therefore destroyed after the unlock, so the other thread does
    // not wait while the chunks are freed.
    std::queue<ReceivedData> dropped;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.swap(dropped);
    ChangeQueuedBytes(-m_queuedBytes);
}

// Unlike ClearQueue this also closes the queue. Flag and emptying share one lock, so no chunk
// slips in between, and the queue stays closed until the next StartThreads.
void FileDownloader::StopQueue()
{
    std::queue<ReceivedData> dropped;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_writeFailed = true;
    m_queue.swap(dropped);
    ChangeQueuedBytes(-m_queuedBytes);
}

long long FileDownloader::QueuedBytes()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queuedBytes;
}

// Does not wait: false means the queue is empty at this moment. The bytes leave the counts when
// the chunk is taken, not when it is written, so a chunk being written is outside the queue
// bounds.
bool FileDownloader::TakeChunk(ReceivedData& chunk)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_queue.empty())
        return false;
    chunk = std::move(m_queue.front());
    m_queue.pop();
    ChangeQueuedBytes(-chunk.size);
    return true;
}

// Call with m_queueMutex held. Both counts move by the same delta, which keeps the process-wide
// one equal to the sum; emptying a queue of 3000 bytes passes -3000 and leaves this one at 0.
void FileDownloader::ChangeQueuedBytes(long long delta)
{
    m_queuedBytes += delta;
    g_allQueuedBytes += delta;
}

bool FileDownloader::HasWriteFailed()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_writeFailed;
}

// Exceptions become a failed status here, since one that escaped the thread function would
// terminate the process.
void FileDownloader::DownloadThread(Job job)
{
    const std::string url = LoggableUrl(job.url);
    FILEDOWNLOADER_LOG_INFO(m_log, "Start download thread : StartPos=%lld, URL=%s, FileName=%s", job.startPos,
                            url.c_str(), job.filePath.c_str());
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
        FILEDOWNLOADER_LOG_ERROR(m_log, "[0x%08X] Failed to download.(%s)", static_cast<unsigned int>(lastResult),
                                 failure.what());
        Fail(lastResult, failure.what());
    }
    catch (const std::exception& failure)
    {
        lastResult = E_FAIL;
        FILEDOWNLOADER_LOG_ERROR(m_log, "[0x%08X] Failed to download.(%s)", static_cast<unsigned int>(lastResult),
                                 failure.what());
        Fail(lastResult, failure.what());
    }

    {
        // A failure recorded earlier through Fail stands. Otherwise a failed result gives Failed,
        // S_FALSE or a stop gives Stopped, and the rest gives Received, which means that the data
        // was taken in, not that it is all on disk.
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
    // Set after the last chunk was queued and the status was settled: whoever sees true and then
    // finds the queue empty knows that nothing more will come.
    m_downloadEnded = true;
    FILEDOWNLOADER_LOG_INFO(m_log, "End download thread : StartPos=%lld, URL=%s, FileName=%s", job.startPos,
                            url.c_str(), job.filePath.c_str());
    // Must stay the last step, as JoinFinishedThreads takes a count of 0 to mean that the thread
    // can be joined without a wait.
    --m_runningThreads;
}

// Each pass sends one request for the rest of the file. The loop ends when the
// file holds every byte the answers announced, or on a stop or a failed write.
// Failed attempts are retried without end, a second apart; when the download
// is stopped while they fail, it ends failed with the latest reason as its error.
HRESULT FileDownloader::RunAttempts(const Job& job)
{
    long long resumePos;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        resumePos = m_resumePos;
    }
    // "ab" keeps the bytes of a resumed file and writes behind them; "wb" empties the file for a
    // start at 0. A file that cannot be opened ends the download without a retry.
    FILE* pFile = std::fopen(job.filePath.c_str(), resumePos > 0 ? "ab" : "wb");
    if (pFile == nullptr)
    {
        FILEDOWNLOADER_LOG_ERROR(m_log, "Failed to open file.");
        throw NetworkException(AppFrameworkException::FormatMessage("Failed to open file : FileName=%s",
                                                                     job.filePath.c_str()),
                               AFW_E_FILE_ACCESS);
    }
    m_pFile = pFile;

    int attemptTimeout = job.timeoutMs;
    HRESULT lastResult = S_OK;
    Failure failure;
    for (;;)
    {
        if (m_stop || HasWriteFailed())
            break;
        if (GetDownloadStatus() == FileDownloadStatus::Suspended)
        {
            // Looks again every 10 ms. The continue leads back past the stop and write failure
            // checks, so a suspended download can still be ended.
            if (!m_memoryLimit.IsLowerLimit(job.filePath))
            {
                SleepUnlessStopped(kPollMs);
                continue;
            }
            FILEDOWNLOADER_LOG_INFO(m_log, "Resume download :  FileName=%s", job.filePath.c_str());
            // Tested again under the lock: the status may have become Failed since the check
            // above, and that must not be overwritten.
            std::lock_guard<std::mutex> lock(m_stateMutex);
            if (m_status == FileDownloadStatus::Suspended)
                m_status = FileDownloadStatus::Downloading;
        }

        long long rangeStart;
        {
            std::lock_guard<std::mutex> lock(m_stateMutex);
            rangeStart = m_resumePos;
        }
        int statusCode = 0;
        Failure attemptFailure;
        lastResult = RunAttempt(job, attemptTimeout, rangeStart, statusCode, attemptFailure);

        // What this attempt queued: the bytes set aside by a suspension and those
        // delivered since; they follow the attempt's own start in the file.
        long long attemptBytes;
        bool suspended;
        long long position;
        long long knownTotal;
        {
            // Reading and zeroing the counts in one locked step keeps bytes from being counted
            // twice. An attempt that writes from 1000, sets 300 aside and then delivers 50 more
            // gives attemptBytes 350 and position 1350, where the next request starts.
            std::lock_guard<std::mutex> lock(m_carryMutex);
            suspended = m_carriedBytes != 0;
            attemptBytes = m_carriedBytes + m_deliveredBytes;
            m_carriedBytes = 0;
            m_deliveredBytes = 0;
            position = m_attempt.writeStart + attemptBytes;
            knownTotal = m_knownTotal;
        }
        {
            std::lock_guard<std::mutex> lock(m_stateMutex);
            m_resumePos = position;
        }
        // New data makes an older failure out of date, and a failure of this attempt then takes
        // its place. A stop after a recovered error is thus not reported as a failure.
        if (attemptBytes > 0)
            failure = Failure();
        if (attemptFailure.code != S_OK)
            failure = attemptFailure;

        if (rangeStart > 0 && statusCode == 416)
        {
            // The file on disk already reaches the end of the remote file: asking
            // again would be refused again.
            throw NetworkException(AppFrameworkException::FormatMessage(
                                       "Requested range not satisfiable : StartPos=%lld, FileName=%s", rangeStart,
                                       job.filePath.c_str()),
                                   FILEDOWNLOAD_E_RANGE_NOT_SATISFIABLE);
        }
        if (FAILED(lastResult))
        {
            // After a wait time-out the next attempt goes at once, with a short
            // limit; after any other failure a second later.
            if (lastResult == appfw::net::AFW_NETWORK_E_REQUEST_TIMEOUT)
            {
                attemptTimeout = kAfterTimeoutLimitMs;
            }
            else
            {
                // A pending-requests failure keeps the current limit, so a short limit set after a
                // time-out stays short; other failures bring back the limit of the job.
                if (lastResult != appfw::net::AFW_NETWORK_E_REQUESTS_PENDING)
                    attemptTimeout = job.timeoutMs;
                SleepUnlessStopped(kRetryPauseMs);
            }
            continue;
        }
        // Neither case says anything about the end of the file, so the position is not compared
        // with the total. The top of the loop decides whether to leave, wait or ask again.
        if (lastResult == S_FALSE || suspended)
            continue;
        // Without a known total a successful answer counts as the whole file. With a total of 5000
        // and a position of 4000 the loop goes on, and the next request starts at 4000.
        if (knownTotal < 0 || position >= knownTotal)
            break;
        // A complete answer that still leaves the file short (a server may answer
        // a range with less than was asked): the rest is asked for at once, unless
        // the answer brought nothing.
        FILEDOWNLOADER_LOG_WARN(m_log,
                                "Answer ended before the end of the file : Position=%lld, Total=%lld, FileName=%s",
                                position, knownTotal, job.filePath.c_str());
        if (attemptBytes == 0)
            SleepUnlessStopped(kRetryPauseMs);
    }

    // Stopped while the attempts failed: the download did not stop on its own
    // account, and the caller learns why it was not finishing.
    if (failure.code != S_OK && m_stop)
    {
        Fail(failure.code, failure.message);
        return failure.code;
    }
    return lastResult;
}

// Sends one request and sorts its outcome. Failing to create the request or the client throws,
// which ends the download; a refused or failed answer is returned with its reason in failure, so
// that RunAttempts can decide about a retry.
HRESULT FileDownloader::RunAttempt(const Job& job, int timeoutMs, long long rangeStart, int& statusCode,
                                   Failure& failure)
{
    ComPtr<IHttpRequest> pRequest;
    const HRESULT created = CreateRequest(job, appfw::net::HttpRequestType::GET, pRequest);
    if (FAILED(created))
    {
        FILEDOWNLOADER_LOG_WARN(m_log, "Failed to create HTTP Request.(0x%08X)", static_cast<unsigned int>(created));
        throw NetworkException("Failed to create HTTP request.", created);
    }
    bool rangeUsable;
    bool partStale;
    std::string validator;
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        rangeUsable = m_rangeUsable;
        partStale = m_partStale;
        validator = m_validator;
    }
    // A server that has answered a range with something else is asked for the
    // whole file; the bytes already in the file are then dropped from its answer.
    // So is a server whose file is no longer the one the bytes on disk came from.
    // The range holds only for the version named by If-Range: a changed file
    // comes whole.
    const bool sendRange = rangeStart > 0 && rangeUsable && !partStale;
    const bool sendIfRange = sendRange && !validator.empty();
    // The range has no end: a start of 1000 sends "bytes=1000-", everything from the byte at
    // offset 1000.
    if (sendRange)
        pRequest->AddHeader("Range", ("bytes=" + std::to_string(rangeStart) + "-").c_str());
    if (sendIfRange)
        pRequest->AddHeader("If-Range", validator.c_str());
    if (job.ignoreTraffic)
        pRequest->AddHeader("ignoreTraffic", "true");
    // Must come before Download, whose callbacks work on the starts and counts set here.
    BeginAttempt(rangeStart, sendRange, sendIfRange);
    FILEDOWNLOADER_LOG_INFO(m_log, "Start download : Range=%lld, FileName=%s", rangeStart, job.filePath.c_str());

    ComPtr<IHttpClient> pClient = GetHttpClient();
    ComPtr<IHttpResponse> pResponse;
    // Borrowed by SuspendRequest for its abort; pClient keeps the client alive meanwhile. It is
    // cleared once Download returns, so a later abort does not reach for a finished request.
    m_pAttemptClient = pClient.Get();
    HRESULT result = pClient->Download(pRequest, static_cast<appfw::net::IHttpDownloadEventListener*>(this),
                                       &pResponse, timeoutMs);
    m_pAttemptClient = nullptr;

    std::string refusal;
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        refusal = m_attempt.refusal;
    }
    statusCode = ReadStatusCode(pResponse);
    // Checked before the result: a refusal makes OnResponseStarted answer E_FAIL, and the client's
    // general error would hide the actual reason.
    if (!refusal.empty())
    {
        FILEDOWNLOADER_LOG_WARN(m_log, "Answer refused : %s, FileName=%s", refusal.c_str(), job.filePath.c_str());
        failure = {E_FAIL, refusal};
        return E_FAIL;
    }
    if (FAILED(result))
    {
        const std::string reason = ReadReasonPhrase(pResponse);
        FILEDOWNLOADER_LOG_WARN(m_log,
                                "Failed to send HTTP Request.(0x%08X) : Response Status Code=%d, Reason Phrase=%s",
                                static_cast<unsigned int>(result), statusCode, reason.c_str());
        failure = {result, AppFrameworkException::FormatMessage("Failed to send HTTP request. : %d %s", statusCode,
                                                                 reason.c_str())};
        return result;
    }
    // The transfer did not fail, but the status is no success; a missing response, read as 0, ends
    // up here too.
    if (!IsSuccessStatus(statusCode))
    {
        statusCode = ReadStatusCode(pResponse);
        const std::string reason = ReadReasonPhrase(pResponse);
        FILEDOWNLOADER_LOG_WARN(m_log, "Failed to HTTP Response.(0x%08X) : Response Status Code=%d, Reason Phrase=%s",
                                static_cast<unsigned int>(result), statusCode, reason.c_str());
        result = appfw::net::AFW_NETWORK_E_HTTP_STATUS;
        failure = {result, AppFrameworkException::FormatMessage("HTTP Response : %d %s", statusCode, reason.c_str())};
    }
    return result;
}

// Both starts are set to rangeStart, where the next byte of the file belongs. Progress falls back
// to it as well, so bytes that the last attempt received but did not deliver are no longer
// counted, and the speed is measured from this moment.
void FileDownloader::BeginAttempt(long long rangeStart, bool rangeSent, bool ifRangeSent)
{
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        m_attempt = Attempt();
        m_attempt.rangeStart = rangeStart;
        m_attempt.rangeSent = rangeSent;
        m_attempt.ifRangeSent = ifRangeSent;
        m_attempt.bodyStart = rangeStart;
        m_attempt.writeStart = rangeStart;
        m_deliveredBytes = 0;
        m_carriedBytes = 0;
    }
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_requestStart = Clock::now();
    m_progress.receivedBytes = rangeStart;
}

HRESULT FileDownloader::OnDataRecieved(const void* data, int size, unsigned long long requestId)
{
    if (m_stop)
        return S_FALSE;
    if (m_pFile.load() == nullptr)
        return E_UNEXPECTED;
    if (!m_queuedMode)
        return WriteDirect(data, size);

    // The part of a whole-file answer that the file holds already is dropped.
    const char* bytes = static_cast<const char*>(data);
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        // The skip can span several pieces: with 1000 to skip, a piece of 600 is dropped whole and
        // leaves 400; the next piece of 600 loses its first 400 and its last 200 are queued.
        const long long skipped = std::min<long long>(m_attempt.skip, std::max(size, 0));
        m_attempt.skip -= skipped;
        bytes += skipped;
        size -= static_cast<int>(skipped);
    }
    if (size <= 0)
        return S_OK;

    // The writer reads the bytes after this call has returned, so it needs a copy of its own. The
    // nothrow form reports a lack of memory as E_OUTOFMEMORY instead of throwing through the HTTP
    // client.
    ReceivedData chunk;
    chunk.data.reset(new (std::nothrow) char[static_cast<size_t>(size)]);
    if (!chunk.data)
        return E_OUTOFMEMORY;
    std::memcpy(chunk.data.get(), bytes, static_cast<size_t>(size));
    chunk.size = size;
    {
        // Flag and push share one lock, so a chunk cannot enter after StopQueue has emptied the
        // queue.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_writeFailed)
            return S_FALSE;   // the writer has stopped: nothing more is queued
        ChangeQueuedBytes(size);
        m_queue.push(std::move(chunk));
    }
    long long position;
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        // Counted before the memory limit is tested, because SuspendRequest moves this count aside
        // and must find the chunk just queued in it.
        m_deliveredBytes += size;
        position = m_attempt.writeStart + m_carriedBytes + m_deliveredBytes;
    }
    {
        // Qt reports progress only while data flows into its buffer, so the
        // data delivered counts as received too (the writer may hold it back).
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_progress.receivedBytes = std::max<long long>(m_progress.receivedBytes, position);
    }

    const bool suspended = m_memoryLimit.IsUpperLimit(m_filePath) && SuspendRequest(requestId);
    if (m_stop)
        return S_FALSE;
    // A failure answer makes the client end the request at once, before the
    // data it has already taken in from the network reaches the queue.
    return suspended ? E_FAIL : S_OK;
}

// Moves the delivered bytes to m_carriedBytes, whose being non-zero tells RunAttempts that the
// attempt was suspended. With a write start of 1000, 300 delivered and a total of 5000, 1300 is
// below the total, so 300 is set aside. Returns false, with nothing changed, when the request may
// run on to its end.
bool FileDownloader::SuspendRequest(unsigned long long requestId)
{
    long long resumePos;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        resumePos = m_resumePos;
    }
    long long delivered;
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        // The last piece of the file (or any piece of an answer of unknown
        // length) ends the request anyway.
        if (m_knownTotal < 0 || m_attempt.writeStart + m_carriedBytes + m_deliveredBytes >= m_knownTotal)
            return false;
        delivered = m_deliveredBytes;
        // Added and not assigned, since another piece may still arrive, and be set aside too,
        // before the client ends the request.
        m_carriedBytes += m_deliveredBytes;
        m_deliveredBytes = 0;
    }
    FILEDOWNLOADER_LOG_INFO(m_log, "Suspend download : StartPos=%lld, DataSize=%lld, FileName=%s", resumePos,
                            delivered, m_filePath.c_str());
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_status == FileDownloadStatus::Downloading)
            m_status = FileDownloadStatus::Suspended;
    }
    // The abort is called with no mutex held, so a callback it sets off can lock them without a
    // deadlock.
    IHttpClient* pClient = m_pAttemptClient;
    if (pClient != nullptr)
        pClient->AbortRequest(requestId);
    return true;
}

HRESULT FileDownloader::OnUpdateProgress(long long received, long long total)
{
    long long bodyStart = 0;
    long long knownTotal = -1;
    if (m_queuedMode)
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        bodyStart = m_attempt.bodyStart;
        knownTotal = m_knownTotal;
    }
    std::lock_guard<std::mutex> lock(m_stateMutex);
    // A report of 0 of 0 carries no figures; taking it in would put a wrong total in place of a
    // known one.
    if (received == 0 && total == 0)
        return m_stop ? S_FALSE : S_OK;
    if (m_stop)
        return S_FALSE;

    // The received count covers this answer's body alone, so its start is added: 500 of 4000 after
    // a start at 1000 gives 1500 of 5000. The maximum keeps progress from falling behind what
    // OnDataRecieved has counted.
    m_progress.receivedBytes = std::max<long long>(m_progress.receivedBytes, bodyStart + received);
    m_progress.totalBytes = knownTotal >= 0 ? knownTotal : total + bodyStart;
    if (!m_queuedMode && total > 0)
        m_progress.percent = static_cast<float>(static_cast<double>(received) / static_cast<double>(total) * 100.0);

    const long long elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_requestStart).count();
    // Under one millisecond the division would be by zero. The speed is the average of this
    // attempt in bytes per second: 300000 bytes in 1500 ms give 200000. Capping it at INT32_MAX
    // keeps the cast within range.
    if (elapsedMs >= 1)
    {
        const double speed = static_cast<double>(received) / static_cast<double>(elapsedMs) * 1000.0;
        m_progress.speed = static_cast<int32_t>(std::min(speed, static_cast<double>(INT32_MAX)));
        if (!m_queuedMode && m_progress.speed > 0)
            m_progress.remainingTime = static_cast<int32_t>((total - received) / m_progress.speed);
    }
    return S_OK;
}

// Judges the head before body data is taken in. An empty text accepts the answer; otherwise the
// reason is kept in m_attempt, where RunAttempt finds it once Download has returned.
HRESULT FileDownloader::OnResponseStarted(int statusCode, const appfw::net::HttpHeader* pHeaders, int count)
{
    const std::string refusal = JudgeAnswer(statusCode, pHeaders, count);
    if (refusal.empty())
    {
        PublishKnownTotal();
        return S_OK;
    }
    std::lock_guard<std::mutex> lock(m_carryMutex);
    m_attempt.refusal = refusal;
    return E_FAIL;
}

// The file's size as the answer's head gives it. Qt reports progress at most
// every 100 ms, so a transfer that stalls right after its first bytes would
// otherwise leave the size unknown for as long as it stalls.
void FileDownloader::PublishKnownTotal()
{
    long long knownTotal = -1;
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        knownTotal = m_knownTotal;
    }
    if (knownTotal < 0)
        return;
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_progress.totalBytes = knownTotal;
}

HRESULT FileDownloader::IsReadyForData()
{
    // Direct mode queues nothing, so there is nothing to hold back. After a stop the data is let
    // through because OnDataRecieved then answers S_FALSE, which a held-back request would not get
    // to see.
    if (!m_queuedMode || m_stop)
        return S_OK;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // An empty queue takes data even when other downloads fill the shared bound; otherwise this
    // one could stand still until they finish. A failed writer also lets data through, for
    // OnDataRecieved to turn away.
    if (m_writeFailed || m_queuedBytes == 0)
        return S_OK;
    // Either bound holds the data back: 16 MiB queued here, or 5 MiB here while all downloads
    // together have 24 MiB. The test precedes the piece, so the queue can exceed a bound by that
    // piece.
    return (m_queuedBytes < kQueueUpperBytes && g_allQueuedBytes < kAllQueuesUpperBytes) ? S_OK : S_FALSE;
}

// S_FALSE is a success code as well, so a caller must compare with S_OK; SUCCEEDED would read both
// answers as a stop.
HRESULT FileDownloader::IsStopRequested()
{
    return m_stop ? S_OK : S_FALSE;
}

} // namespace Trellick::SDK
