/*
 * Controls a download from the caller's side: it checks the arguments, prepares the shared state,
 * starts the threads and stops them again. StartDownload fills m_state, m_ledger and m_writer
 * first and then lets StartThreads run the download thread and the writer, which share m_queue.
 * Status, progress and error queries go straight to m_state and do not wait for m_controlMutex, so
 * a caller can poll while a start or stop is in progress. StopDownload and the destructor join the
 * threads before anything they use is taken away.
 */
#include "FileDownloader/FileDownloader.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "FileDownloader/DownloadUrl.h"
#include "FileDownloader/FileDownloaderLog.h"
#include "appfw/ErrorInfo.h"
#include "appfw/net/NetworkErrors.h"
#include "appfw/net/NetworkException.h"

namespace Trellick::SDK {

using appfw::AppFrameworkException;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::NetworkException;

// m_writer is handed m_log, m_state, m_queue, m_pFile and m_downloadEnded. The class declares
// these before it, so they are constructed earlier and destroyed later; keep that order.
FileDownloader::FileDownloader(std::shared_ptr<ServiceConnection> pConnection,
                               FileDownloaderMemoryLimit::FreeMemoryProbe probe, AttemptProgressFloor::Limits floor)
    : Unknown("FileDownloader", nullptr),
      m_pConnection(std::move(pConnection)),
      m_writer(m_log, m_state, m_queue, m_pFile, m_downloadEnded),
      m_memoryLimit(m_log, std::move(probe)),
      m_ledger(m_log, floor)
{
}

FileDownloader::~FileDownloader()
{
    // Stopping comes first, because the threads use the members and StopDownload itself still
    // logs. The logger is then detached before its manager is released.
    StopDownload();
    m_queue.Clear();
    m_log.SetLogger(nullptr);
    if (m_pLogManager != nullptr)
        m_pLogManager->Release();
}

// Each cast picks the base whose pointer the caller will use, since the interface bases lie at
// different addresses in the object. Other ids go to Unknown.
HRESULT FileDownloader::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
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
    return m_state.Status();
}

FileDownloadProgress FileDownloader::GetDownloadProgress()
{
    return m_state.Progress();
}

HRESULT FileDownloader::GetDownloadError(appfw::IErrorInfo** ppIError)
{
    return m_state.GetError(ppIError);
}

HRESULT FileDownloader::SetLogManager(appfw::logging::ILogManager* pILogManager)
{
    if (m_pLogManager != nullptr)
    {
        // The log lets go of its logger before the reference on the manager behind it is given up.
        // A null pILogManager ends here with logging detached.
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

// Names the version of the bytes on disk for a resumed download; null clears it. Call it before
// StartDownload, and with a start position above 0, as a start from 0 empties it again. While a
// download has the status Downloading nothing changes and S_FALSE is returned.
HRESULT FileDownloader::SetValidator(const char* validator)
{
    std::lock_guard<std::mutex> control(m_controlMutex);
    if (m_state.Status() == FileDownloadStatus::Downloading)
        return S_FALSE;
    const std::string text = validator != nullptr ? validator : "";
    // Both get the same text: the ledger for the requests, the writer for what GetValidator
    // reports.
    m_ledger.SetValidator(text);
    m_writer.SetValidator(text);
    return S_OK;
}

HRESULT FileDownloader::GetValidator(char* buffer, int size, int* pLength)
{
    const std::string validator = m_writer.Validator();
    const int length = static_cast<int>(validator.size());
    if (pLength != nullptr)
        *pLength = length;
    // A null buffer with pLength is a query for the length alone.
    if (buffer == nullptr)
        return pLength != nullptr ? S_OK : E_POINTER;
    // The terminator needs one more byte: a validator of 10 characters needs a size of 11. When it
    // does not fit, the buffer is untouched but pLength already holds the length.
    if (size <= length)
        return E_OUTOFMEMORY;
    validator.copy(buffer, validator.size());
    buffer[length] = '\0';
    return S_OK;
}

HRESULT FileDownloader::RefuseUrl(const char* url, const char* source)
{
    // Both the log line and the error message use this shortened form, never the full URL.
    const std::string shown = DownloadUrl::Loggable(url);
    FILEDOWNLOADER_LOG_ERROR(m_log, "Only http and https URLs are downloaded. : URL=%s", shown.c_str());
    m_state.ResetError(source);
    m_state.Fail(E_INVALIDARG, AppFrameworkException::FormatMessage("Only http and https URLs are downloaded. : URL=%s",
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

    std::lock_guard<std::mutex> control(m_controlMutex);
    // The status alone is not enough, as a thread may still be running after it has changed.
    // JoinFinished also joins ended threads, because assigning to a std::thread that is still
    // joinable would terminate the process.
    if (m_state.Status() == FileDownloadStatus::Downloading || !m_threads.JoinFinished())
        return S_FALSE;
    if (!DownloadUrl::IsFetchable(url, absoluteUrl))
        return RefuseUrl(url, "FileDownloader::StartDownload");

    m_filePath = filePath;
    // A negative start position counts as 0 here.
    const long long position = std::max(startPos, 0LL);
    if (position == 0)
    {
        // The file starts empty: no bytes of any version are in it.
        m_ledger.SetValidator(std::string());
        m_writer.SetValidator(std::string());
    }
    m_state.BeginAt(position);
    m_state.ResetError("FileDownloader::StartDownload");
    // Set without a condition, so it also replaces a Failed left by the previous download, which
    // would make Fail ignore a new failure. Above the memory limit the download begins as
    // Suspended, yet its threads are started all the same.
    m_state.SetStatus(m_memoryLimit.IsUpperLimit(m_filePath) ? FileDownloadStatus::Suspended
                                                             : FileDownloadStatus::Downloading);
    m_queuedMode = true;
    // StopDownload leaves the stop set, so it must be cleared before the threads start or they
    // would see the old request.
    m_state.ClearStop();

    DownloadJob job;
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
    FILEDOWNLOADER_LOG_INFO(m_log, "Stop download : FileName=%s", m_filePath.c_str());
    // An ended download counts as started until it is joined, so the first stop after its end
    // still returns S_OK and the next one S_FALSE.
    if (!m_threads.Started())
        return S_FALSE;
    // The stop is set before the queue is woken, so that a thread roused by it finds the request.
    // The joins run under m_controlMutex, so the download's threads must never take that lock. The
    // queue is cleared last, when neither thread can add to it.
    m_state.RequestStop();
    m_queue.Wake();
    m_threads.JoinAll();
    m_queue.Clear();
    return S_OK;
}

HRESULT FileDownloader::StartThreads(const DownloadJob& job, bool queued)
{
    // Leftovers of the previous download are reset before any thread exists that could read them.
    m_queue.Reset();
    m_ledger.Reset(job.filePath);
    m_downloadEnded = false;
    try
    {
        // The lambda copies job, since the caller's object is gone while the thread still works
        // with it.
        if (queued)
            m_threads.StartDownload([this, job] { DownloadThread(job); });
        else
            m_threads.StartDownload([this, job] { DirectDownloadThread(job); });
    }
    catch (const std::system_error& error)
    {
        m_state.Fail(E_FAIL, std::string("Failed to start the download thread. : ") + error.what());
        return E_FAIL;
    }
    if (!queued)
        return S_OK;
    try
    {
        m_threads.StartWriter([this, filePath = job.filePath] { WriteFileThread(filePath); });
    }
    catch (const std::system_error& error)
    {
        // Without a writer nothing may be queued: stop the download thread.
        m_state.Fail(E_FAIL, std::string("Failed to start the write file thread. : ") + error.what());
        // The failure was recorded first, so EndDownloadThread keeps Failed when this stop ends
        // the download thread. Joining it here leaves no thread running when E_FAIL is returned.
        m_queue.Stop();
        m_state.RequestStop();
        m_threads.JoinDownload();
        return E_FAIL;
    }
    return S_OK;
}

// The path is a copy of the thread's own, so a later start may change m_filePath. Linux limits
// thread names to 15 characters.
void FileDownloader::WriteFileThread(std::string filePath)
{
    ::pthread_setname_np(::pthread_self(), "FileWriter");
    m_writer.Run(filePath);
}

// Failure is thrown, not returned as in CreateRequest. Code on a download thread must catch it,
// because DownloadThreads::Start does not and an exception leaving a std::thread ends the process.
ComPtr<IHttpClient> FileDownloader::GetHttpClient()
{
    ComPtr<IHttpClient> pClient;
    const HRESULT hr = m_pConnection->GetHttpClient(&pClient);
    if (FAILED(hr))
        throw NetworkException("Failed to create HTTP request.", hr);
    return pClient;
}

HRESULT FileDownloader::CreateRequest(const DownloadJob& job, appfw::net::HttpRequestType type,
                                      ComPtr<IHttpRequest>& pRequest)
{
    return m_pConnection->CreateHttpRequest(type, job.url.c_str(), job.absoluteUrl, &pRequest);
}

} // namespace Trellick::SDK
