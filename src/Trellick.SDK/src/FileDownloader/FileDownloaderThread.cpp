#include <pthread.h>

#include <algorithm>
#include <chrono>

#include "FileDownloader/DownloadUrl.h"
#include "FileDownloader/FileDownloader.h"
#include "FileDownloader/FileDownloaderLog.h"
#include "Http/HttpFailure.h"
#include "appfw/AppFrameworkException.h"
#include "appfw/net/NetworkErrors.h"
#include "appfw/net/NetworkException.h"

// The download thread of the resumable download: one request per attempt,
// retried until the file is complete or the download is stopped.

namespace Trellick::SDK {

using appfw::AppFrameworkException;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::IHttpResponse;
using appfw::net::NetworkException;

namespace {

constexpr int kRetryPauseMs = 1000;        // between failed attempts
// Attempts in a row that may fail, or end without the file getting further,
// before the download ends failed: a cut connection or a server that is busy
// for a moment is got over in place, a failure that repeats (a file that is
// not there, a redirect loop, an answer refused again and again) is the
// download's outcome, and its caller tries again later.
constexpr int kAttemptsWithoutProgress = 5;
// How much further the file must get, over the attempts since the count
// began, for an attempt to count as progress. A server that cuts every answer
// a few bytes past where it began would otherwise hold the download for
// hours; cuts a few hundred kilobytes apart still go on, a file that
// completes needs no count, and what a failed download wrote is resumed later.
constexpr long long kProgressBytes = 1024 * 1024;
constexpr int kAfterTimeoutLimitMs = 1000; // inactivity limit of the attempt after a wait time-out
// After a failed request the client starts afresh once its requests under way
// have ended, and sends nothing before: a request it held back is no attempt
// at the file. It goes again a second later, for this long in a row at most;
// beyond that it counts as a failed attempt.
constexpr auto kUnsentLimit = std::chrono::seconds(60);
constexpr int kPollMs = 10;                // while suspended

} // namespace

void FileDownloader::DownloadThread(DownloadJob job)
{
    ::pthread_setname_np(::pthread_self(), "FileDownload");
    const std::string url = DownloadUrl::Loggable(job.url);
    FILEDOWNLOADER_LOG_INFO(m_log, "Start download thread : StartPos=%lld, URL=%s, FileName=%s", job.startPos,
                            url.c_str(), job.filePath.c_str());
    m_ledger.ClearCounts();
    m_queue.Clear();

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
        m_state.Fail(lastResult, failure.what());
    }
    catch (const std::exception& failure)
    {
        lastResult = E_FAIL;
        FILEDOWNLOADER_LOG_ERROR(m_log, "[0x%08X] Failed to download.(%s)", static_cast<unsigned int>(lastResult),
                                 failure.what());
        m_state.Fail(lastResult, failure.what());
    }

    m_state.EndDownloadThread(lastResult);
    m_downloadEnded = true;
    m_queue.Wake();
    FILEDOWNLOADER_LOG_INFO(m_log, "End download thread : StartPos=%lld, URL=%s, FileName=%s", job.startPos,
                            url.c_str(), job.filePath.c_str());
}

// Each pass sends one request for the rest of the file. The loop ends when the
// file holds every byte the answers announced, on a stop or a failed write,
// when the server can state no size of the file, or when
// kAttemptsWithoutProgress attempts in a row brought the file less than
// kProgressBytes beyond where it stood when the count began. Failed attempts
// are retried a second apart (at once after a wait time-out); when the
// download ends while they fail, it ends failed with the latest reason as its
// error.
HRESULT FileDownloader::RunAttempts(const DownloadJob& job)
{
    const long long resumePos = m_state.ResumePosition();
    // A file started from its first byte is made by the first answer whose
    // body goes to it (OpenFile).
    if (resumePos > 0)
    {
        FILE* pFile = std::fopen(job.filePath.c_str(), "ab");
        if (pFile == nullptr)
        {
            FILEDOWNLOADER_LOG_ERROR(m_log, "Failed to open file.");
            throw NetworkException(AppFrameworkException::FormatMessage("Failed to open file : FileName=%s",
                                                                         job.filePath.c_str()),
                                   AFW_E_FILE_ACCESS);
        }
        // The writer counts a byte as written once the system has it: no bytes
        // wait in a buffer of the stream, where a full disk or the end of the
        // process would lose them after they were counted (and recorded for a
        // resume). The pieces it writes are large enough not to need one.
        std::setvbuf(pFile, nullptr, _IONBF, 0);
        m_pFile = pFile;
    }

    int attemptTimeout = job.timeoutMs;
    HRESULT lastResult = S_OK;
    DownloadFailure failure;   // the latest since the file last grew
    long long progressMark = resumePos;
    int attemptsWithoutProgress = 0;
    bool heldBack = false;   // the latest requests, since unsentSince, were not sent
    std::chrono::steady_clock::time_point unsentSince{};
    for (;;)
    {
        if (m_state.IsStopRequested() || m_queue.IsStopped())
            break;
        if (attemptsWithoutProgress >= kAttemptsWithoutProgress)
        {
            FILEDOWNLOADER_LOG_WARN(m_log, "Download ends after %d attempts without progress : FileName=%s",
                                    attemptsWithoutProgress, job.filePath.c_str());
            if (failure.code == S_OK)
                failure = {E_FAIL, "The file does not get further."};
            m_state.Fail(failure.code, failure.message);
            return failure.code;
        }
        if (m_state.Status() == FileDownloadStatus::Suspended)
        {
            if (!m_memoryLimit.IsLowerLimit(job.filePath))
            {
                m_state.SleepUnlessStopped(kPollMs);
                continue;
            }
            FILEDOWNLOADER_LOG_INFO(m_log, "Resume download :  FileName=%s", job.filePath.c_str());
            m_state.ChangeStatus(FileDownloadStatus::Suspended, FileDownloadStatus::Downloading);
        }

        const long long rangeStart = m_state.ResumePosition();
        int statusCode = 0;
        DownloadFailure attemptFailure;
        lastResult = RunAttempt(job, attemptTimeout, rangeStart, statusCode, attemptFailure);
        if (lastResult != appfw::net::AFW_NETWORK_E_REQUESTS_PENDING)
        {
            heldBack = false;
        }
        else if (!heldBack)
        {
            heldBack = true;
            unsentSince = std::chrono::steady_clock::now();
        }
        const bool unsent = heldBack && std::chrono::steady_clock::now() - unsentSince < kUnsentLimit;

        // What this attempt queued: the bytes set aside by a suspension and those
        // delivered since; they follow the attempt's own start in the file.
        const AttemptLedger::End end = m_ledger.TakeEnd();
        const long long attemptBytes = end.bytes;
        const bool suspended = end.suspended;
        const ResumeDecision::Attempt& attempt = end.attempt;
        const long long position = attempt.writeStart + attemptBytes;
        const long long knownTotal = end.knownTotal;
        m_state.SetResumePosition(position);
        if (attemptBytes > 0)
            failure = DownloadFailure();
        if (attemptFailure.code != S_OK && !unsent)
            failure = attemptFailure;
        // Only attempts that were not cut short on purpose count.
        if (position >= progressMark + kProgressBytes)
        {
            progressMark = position;
            attemptsWithoutProgress = 0;
        }
        else if (lastResult != S_FALSE && !suspended && !unsent)
        {
            ++attemptsWithoutProgress;
        }

        if (attempt.endConfirmed)
        {
            m_state.SetTotal(position);
            break;
        }
        if (attempt.endUnknowable)
        {
            m_state.Fail(failure.code, failure.message);
            return failure.code;
        }
        if (rangeStart > 0 && statusCode == 416 && !attempt.confirming)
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
                if (lastResult != appfw::net::AFW_NETWORK_E_REQUESTS_PENDING)
                    attemptTimeout = job.timeoutMs;
                m_state.SleepUnlessStopped(kRetryPauseMs);
            }
            continue;
        }
        if (lastResult == S_FALSE || suspended)
            continue;
        if (knownTotal < 0)
        {
            // An answer of unknown length ended as complete, as one that a
            // server ended early may: the next request asks whether the file
            // ends there.
            m_ledger.ConfirmEnd(position);
            continue;
        }
        if (position >= knownTotal)
            break;
        // A complete answer that still leaves the file short (a server may answer
        // a range with less than was asked): the rest is asked for at once, unless
        // the answer brought nothing.
        FILEDOWNLOADER_LOG_WARN(m_log,
                                "Answer ended before the end of the file : Position=%lld, Total=%lld, FileName=%s",
                                position, knownTotal, job.filePath.c_str());
        if (attemptBytes == 0)
            m_state.SleepUnlessStopped(kRetryPauseMs);
    }

    // Stopped while the attempts failed: the download did not stop on its own
    // account, and the caller learns why it was not finishing.
    if (failure.code != S_OK && m_state.IsStopRequested())
    {
        m_state.Fail(failure.code, failure.message);
        return failure.code;
    }
    return lastResult;
}

HRESULT FileDownloader::RunAttempt(const DownloadJob& job, int timeoutMs, long long rangeStart, int& statusCode,
                                   DownloadFailure& failure)
{
    ComPtr<IHttpRequest> pRequest;
    const HRESULT created = CreateRequest(job, appfw::net::HttpRequestType::GET, pRequest);
    if (FAILED(created))
    {
        FILEDOWNLOADER_LOG_WARN(m_log, "Failed to create HTTP Request.(0x%08X)", static_cast<unsigned int>(created));
        throw NetworkException("Failed to create HTTP request.", created);
    }
    BeginAttempt(rangeStart, pRequest);
    if (job.ignoreTraffic)
        pRequest->AddHeader("ignoreTraffic", "true");
    FILEDOWNLOADER_LOG_INFO(m_log, "Start download : Range=%lld, FileName=%s", rangeStart, job.filePath.c_str());

    ComPtr<IHttpClient> pClient = GetHttpClient();
    ComPtr<IHttpResponse> pResponse;
    m_pAttemptClient = pClient.Get();
    HRESULT result = pClient->Download(pRequest, static_cast<appfw::net::IHttpDownloadEventListener*>(this),
                                       &pResponse, timeoutMs);
    m_pAttemptClient = nullptr;
    if (result == S_OK)
        result = JudgeShortBody();

    const ResumeDecision::Attempt current = m_ledger.Current();
    const std::string& refusal = current.refusal;
    const bool endConfirmed = current.endConfirmed;
    statusCode = HttpFailure::StatusCode(pResponse);
    if (endConfirmed)
    {
        FILEDOWNLOADER_LOG_INFO(m_log, "End of the file confirmed : Size=%lld, FileName=%s", rangeStart,
                                job.filePath.c_str());
        return S_OK;
    }
    if (!refusal.empty())
    {
        FILEDOWNLOADER_LOG_WARN(m_log, "Answer refused : %s, FileName=%s", refusal.c_str(), job.filePath.c_str());
        failure = {E_FAIL, refusal};
        return E_FAIL;
    }
    if (FAILED(result))
    {
        const std::string reason = HttpFailure::Reason(pResponse);
        FILEDOWNLOADER_LOG_WARN(m_log,
                                "Failed to send HTTP Request.(0x%08X) : Response Status Code=%d, Reason Phrase=%s",
                                static_cast<unsigned int>(result), statusCode, reason.c_str());
        const NetworkException sendFailure = HttpFailure::SendFailed(pResponse, result);
        failure = {result, sendFailure.what()};
        return result;
    }
    // A stopped request may end before its answer's head arrived.
    if (result == S_FALSE)
        return result;
    if (!HttpFailure::IsSuccess(statusCode))
    {
        const NetworkException badStatus = HttpFailure::BadStatus(pResponse, appfw::net::AFW_NETWORK_E_HTTP_STATUS);
        FILEDOWNLOADER_LOG_WARN(m_log, "Failed to HTTP Response.(0x%08X) : Response Status Code=%d, Reason Phrase=%s",
                                static_cast<unsigned int>(result), HttpFailure::StatusCode(pResponse),
                                HttpFailure::Reason(pResponse).c_str());
        result = badStatus.GetCode();
        failure = {result, badStatus.what()};
    }
    return result;
}

void FileDownloader::BeginAttempt(long long rangeStart, IHttpRequest* pRequest)
{
    const ResumeDecision::Request request = m_ledger.Begin(rangeStart);
    if (request.sendRange)
        pRequest->AddHeader("Range", ("bytes=" + std::to_string(rangeStart) + "-").c_str());
    if (!request.ifRange.empty())
        pRequest->AddHeader("If-Range", request.ifRange.c_str());
    m_state.BeginRequest(rangeStart);
}

} // namespace Trellick::SDK
