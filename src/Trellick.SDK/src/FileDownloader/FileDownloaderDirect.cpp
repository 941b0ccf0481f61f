/*
 * Runs a download as one HTTP request on a thread of its own, with the listener callbacks writing
 * the body straight to the target file. The two public starters check their arguments and fill a
 * job; StartDirect resets the shared state under the control mutex and starts the threads.
 * RunDirectRequest must open the file and prepare the ledger before it calls the client, since
 * both are used by the callbacks during the transfer. DirectDownloadThread turns the result or
 * exception into the final status and alone closes the file.
 */
#include <pthread.h>
#include <tinyxml2.h>

#include <cctype>
#include <cstdio>

#include "FileDownloader/DownloadUrl.h"
#include "FileDownloader/FileDownloader.h"
#include "Http/HttpFailure.h"
#include "appfw/AppFrameworkException.h"
#include "appfw/net/NetworkException.h"

// The one-request downloads: a single GET (optionally for a range) or POST whose
// data the HTTP client's thread writes straight to the file. No retry, no queue,
// no suspension; the file is deleted when the download ends stopped or failed.

namespace Trellick::SDK {

using appfw::AppFrameworkException;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::IHttpResponse;
using appfw::net::NetworkException;

namespace {

// Inactivity limit of the one request.
constexpr int kDirectTimeoutMs = 1000;

// The body of a POST download: the declaration and one "password" element, compact.
std::string PasswordDocument(const std::string& password)
{
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration());
    tinyxml2::XMLElement* pElement = document.NewElement("password");
    pElement->SetText(password.c_str());
    document.InsertEndChild(pElement);
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);
    // CStrSize counts the terminating null, which must not be sent as part of the body.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

// The first byte of a range text "bytes=N-..." ; -1 for any other form.
long long RangeStartOf(const std::string& range)
{
    const std::string unit = "bytes=";
    if (range.compare(0, unit.size(), unit) != 0)
        return -1;
    size_t digits = unit.size();
    while (digits < range.size() && std::isdigit(static_cast<unsigned char>(range[digits])))
        ++digits;
    // At most 18 digits are taken, so std::stoll cannot overflow. "bytes=500-999" stops the scan
    // at index 9 and yields 500; "bytes=-500" has no digit after the unit and yields -1.
    if (digits == unit.size() || digits > unit.size() + 18 || digits >= range.size() || range[digits] != '-')
        return -1;
    return std::stoll(range.substr(unit.size(), digits - unit.size()));
}

} // namespace

HRESULT FileDownloader::StartRangeDownload(const char* url, bool absoluteUrl, const char* filePath, const char* range,
                                           bool ignoreTraffic)
{
    if (url == nullptr || filePath == nullptr)
        return E_POINTER;
    if (*url == '\0' || *filePath == '\0')
        return E_INVALIDARG;
    DownloadJob job;
    job.url = url;
    job.absoluteUrl = absoluteUrl;
    job.filePath = filePath;
    job.range = range != nullptr ? range : "";
    job.ignoreTraffic = ignoreTraffic;
    return StartDirect(job, "FileDownloader::StartRangeDownload", true);
}

HRESULT FileDownloader::StartDownloadByPost(const char* url, bool absoluteUrl, const char* filePath,
                                            const char* password)
{
    if (url == nullptr || filePath == nullptr)
        return E_POINTER;
    if (*url == '\0' || *filePath == '\0')
        return E_INVALIDARG;
    DownloadJob job;
    job.url = url;
    job.absoluteUrl = absoluteUrl;
    job.filePath = filePath;
    job.post = true;
    // A null password sends no body at all, while an empty one still sends the document, so the
    // difference is kept in a flag of its own.
    job.hasPassword = password != nullptr;
    job.password = password != nullptr ? password : "";
    return StartDirect(job, "FileDownloader::StartDownloadByPost", false);
}

HRESULT FileDownloader::StartDirect(const DownloadJob& job, const char* source, bool resetProgress)
{
    std::lock_guard<std::mutex> control(m_controlMutex);
    // The status is tested first, so JoinFinished is not called while a download is running.
    // S_FALSE tells the caller that nothing was started and that the state is unchanged.
    if (m_state.Status() == FileDownloadStatus::Downloading || !m_threads.JoinFinished())
        return S_FALSE;
    if (!DownloadUrl::IsFetchable(job.url.c_str(), job.absoluteUrl))
        return RefuseUrl(job.url.c_str(), source);
    m_state.BeginDirect(resetProgress);
    m_state.ResetError(source);
    m_state.SetStatus(FileDownloadStatus::Downloading);
    // OnDataRecieved picks its path by this flag, so it has to be false before the threads start;
    // the bytes then go to WriteDirect and not to the queue.
    m_queuedMode = false;
    m_state.ClearStop();
    return StartThreads(job, false);
}

void FileDownloader::DirectDownloadThread(DownloadJob job)
{
    ::pthread_setname_np(::pthread_self(), "FileDownload");
    HRESULT lastResult = S_OK;
    std::string failure;
    try
    {
        lastResult = RunDirectRequest(job);
    }
    catch (const AppFrameworkException& exception)
    {
        lastResult = exception.GetCode();
        failure = exception.what();
    }
    catch (const std::exception& exception)
    {
        lastResult = E_FAIL;
        failure = exception.what();
    }

    // S_FALSE is a success code to FAILED, so it needs its own test to be told apart from a
    // completed download.
    FileDownloadStatus outcome = FAILED(lastResult)     ? FileDownloadStatus::Failed
                                 : lastResult == S_FALSE ? FileDownloadStatus::Stopped
                                                         : FileDownloadStatus::Completed;
    // Taking the pointer out leaves null behind, so no later code can use the closed file. After a
    // failed fopen it is null already, and the path is then neither closed nor removed.
    FILE* pFile = m_pFile.exchange(nullptr);
    if (pFile != nullptr)
    {
        // The data is complete only once it is on disk.
        if (std::fclose(pFile) != 0 && outcome == FileDownloadStatus::Completed)
        {
            // fclose flushes the stdio buffer, so a full disk may show up only here, after every
            // fwrite has succeeded. The changed outcome also makes the test below remove the file.
            outcome = FileDownloadStatus::Failed;
            lastResult = AFW_E_FILE_ACCESS;
            failure = AppFrameworkException::FormatMessage("Failed to write file : FileName=%s", job.filePath.c_str());
        }
        if (outcome != FileDownloadStatus::Completed)
            std::remove(job.filePath.c_str());
    }
    // The final status is set last, so whoever sees it finds the file already closed, or removed.
    if (outcome == FileDownloadStatus::Failed)
    {
        m_state.Fail(lastResult, failure);
    }
    else
    {
        m_state.SetStatus(outcome);
    }
}

HRESULT FileDownloader::RunDirectRequest(const DownloadJob& job)
{
    // Mode "wb" empties an existing file before the server has answered. The data of a range is
    // written from offset 0, so "bytes=500-999" gives a file of 500 bytes.
    FILE* pFile = std::fopen(job.filePath.c_str(), "wb");
    if (pFile == nullptr)
        throw NetworkException(AppFrameworkException::FormatMessage("Failed to open file : FileName=%s",
                                                                     job.filePath.c_str()),
                               AFW_E_FILE_ACCESS);
    // From here on DirectDownloadThread closes the file, also when one of the steps below throws.
    m_pFile = pFile;

    ComPtr<IHttpRequest> pRequest;
    const HRESULT created = CreateRequest(
        job, job.post ? appfw::net::HttpRequestType::POST : appfw::net::HttpRequestType::GET, pRequest);
    if (FAILED(created))
        throw NetworkException("Failed to create HTTP request.", created);
    if (job.post)
    {
        pRequest->AddHeader("ignoreTraffic", "true");
        if (job.hasPassword)
        {
            const std::string body = PasswordDocument(job.password);
            pRequest->SetContent(reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
        }
    }
    else
    {
        if (!job.range.empty())
            pRequest->AddHeader("Range", job.range.c_str());
        if (job.ignoreTraffic)
            pRequest->AddHeader("ignoreTraffic", "true");
    }

    const bool rangeSent = !job.post && !job.range.empty();
    // A range whose start cannot be read, such as "bytes=-500", is still announced as sent, with
    // -1 for its start.
    m_ledger.BeginDirect(rangeSent ? RangeStartOf(job.range) : -1, rangeSent);
    m_state.MarkRequestStart();
    ComPtr<IHttpClient> pClient = GetHttpClient();
    ComPtr<IHttpResponse> pResponse;
    HRESULT hr = pClient->Download(pRequest, static_cast<appfw::net::IHttpDownloadEventListener*>(this),
                                   &pResponse, kDirectTimeoutMs);
    // A body that ended while its first bytes were still held for judging has not been written
    // yet. This writes or refuses it, and must come before the checks below because it can itself
    // cause a write failure.
    if (hr == S_OK)
        hr = JudgeShortBody();
    // No data is queued in this mode; the queue's stop flag serves as the mark WriteDirect leaves
    // after a failed write. It is tested first so that a disk error is not reported as an HTTP
    // failure.
    if (m_queue.IsStopped())
        throw NetworkException(AppFrameworkException::FormatMessage("Failed to write file : FileName=%s",
                                                                     job.filePath.c_str()),
                               AFW_E_FILE_ACCESS);
    // When the ledger refused the answer, the client only got E_FAIL from the callback; the stored
    // text gives the real reason.
    const std::string refusal = m_ledger.Current().refusal;
    if (!refusal.empty())
        throw NetworkException(refusal, E_FAIL);
    const int statusCode = HttpFailure::Check(pResponse, hr);
    // A stopped download has S_FALSE in hr and skips this test, so it ends as stopped and not as
    // failed.
    if (hr == S_OK && !job.range.empty() && statusCode == 200)
    {
        // A server that ignores the range sends the whole resource, not the part asked for.
        throw NetworkException(AppFrameworkException::FormatMessage(
                                   "The server ignored the range and sent the whole file : Range=%s",
                                   job.range.c_str()),
                               E_FAIL);
    }
    return hr;
}

// Needs m_pFile open, which RunDirectRequest ensures before the request starts. The bytes are
// written before the stop request is looked at, and an empty chunk still reports a stop.
HRESULT FileDownloader::WriteDirect(const void* data, int size)
{
    if (size > 0)
    {
        FILE* pFile = m_pFile;
        if (std::fwrite(data, 1, static_cast<size_t>(size), pFile) != static_cast<size_t>(size))
        {
            m_queue.Stop();
            return E_FAIL;
        }
    }
    return m_state.IsStopRequested() ? S_FALSE : S_OK;
}

} // namespace Trellick::SDK
