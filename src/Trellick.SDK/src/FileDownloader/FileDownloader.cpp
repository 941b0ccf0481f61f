#include "FileDownloader/FileDownloader.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "FileDownloader/FileDownloaderLog.h"
#include "WebService.h"
#include "appfw/ErrorInfo.h"
#include "appfw/net/NetworkErrors.h"
#include "appfw/net/NetworkException.h"

namespace Trellick::SDK {

using appfw::AppFrameworkException;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::NetworkException;

// A URL as it may be logged: without the account ("user:password@") and
// without the query and fragment, which may carry tokens.
std::string FileDownloader::LoggableUrl(const std::string& url)
{
    std::string text = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = text.find("://");
    const size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t at = text.find('@', authority);
    if (at != std::string::npos && at < text.find('/', authority))
        text.erase(authority, at + 1 - authority);
    return text;
}

float FileDownloader::Percent(long long part, long long whole)
{
    if (whole <= 0)
        return 0.0f;
    return static_cast<float>(std::min(100.0, static_cast<double>(part) / static_cast<double>(whole) * 100.0));
}

FileDownloader::FileDownloader(WebService* pWebService, FileDownloaderMemoryLimit::FreeMemoryProbe probe)
    : Unknown("FileDownloader", nullptr),
      m_pWebService(pWebService),
      m_memoryLimit(m_log, std::move(probe)),
      m_resume(m_log)
{
    static_cast<IWebService*>(m_pWebService)->AddRef();
    m_pError = new appfw::ErrorInfo();
}

FileDownloader::~FileDownloader()
{
    StopDownload();
    m_queue.Clear();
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

HRESULT FileDownloader::SetValidator(const char* validator)
{
    std::lock_guard<std::mutex> control(m_controlMutex);
    if (GetDownloadStatus() == FileDownloadStatus::Downloading)
        return S_FALSE;
    std::lock_guard<std::mutex> lock(m_carryMutex);
    m_fileValidator = validator != nullptr ? validator : "";
    m_resume.SetValidator(m_fileValidator);
    return S_OK;
}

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

    std::lock_guard<std::mutex> control(m_controlMutex);
    if (GetDownloadStatus() == FileDownloadStatus::Downloading || !JoinFinishedThreads())
        return S_FALSE;
    if (!IsFetchableUrl(url, absoluteUrl))
        return RefuseUrl(url, "FileDownloader::StartDownload");

    m_filePath = filePath;
    const long long position = std::max(startPos, 0LL);
    if (position == 0)
    {
        // The file starts empty: no bytes of any version are in it.
        std::lock_guard<std::mutex> lock(m_carryMutex);
        m_resume.SetValidator(std::string());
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
    FILEDOWNLOADER_LOG_INFO(m_log, "Stop download : FileName=%s", m_filePath.c_str());
    if (!m_downloadThread.joinable())
        return S_FALSE;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_stop = true;
    }
    m_stopSignal.notify_all();
    m_queue.Wake();
    m_downloadThread.join();
    if (m_writeThread.joinable())
        m_writeThread.join();
    m_queue.Clear();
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
    m_queue.Reset();
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        m_resume.Reset(job.filePath);
    }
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
        m_queue.Stop();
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

} // namespace Trellick::SDK
