#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "FileDownloader/DownloadAnswer.h"
#include "FileDownloader/FileDownloader.h"
#include "FileDownloader/FileDownloaderLog.h"
#include "appfw/AppFrameworkException.h"

// What the HTTP client's thread hands the downloader: the answer's head, the
// received data and the progress.

namespace Trellick::SDK {

using appfw::AppFrameworkException;
using appfw::net::IHttpClient;

namespace {

// The largest head taken: far more than any real service sends (common HTTP
// clients and servers stop at a few hundred lines or some tens of kilobytes).
constexpr int kMaxHeadLines = 1000;
constexpr long long kMaxHeadBytes = 256 * 1024;

long long HeadBytes(const appfw::net::HttpHeader* pHeaders, int count)
{
    long long bytes = 0;
    for (int i = 0; i < count && pHeaders != nullptr; ++i)
        bytes += static_cast<long long>(std::strlen(pHeaders[i].name != nullptr ? pHeaders[i].name : "") +
                                        std::strlen(pHeaders[i].value != nullptr ? pHeaders[i].value : "") + 4);
    return bytes;
}

} // namespace

HRESULT FileDownloader::OnDataRecieved(const void* data, int size, unsigned long long requestId)
{
    if (m_state.IsStopRequested())
        return S_FALSE;
    const char* bytes = static_cast<const char*>(data);
    if (m_ledger.AwaitsBody())
    {
        // Held until they tell a page from a file; the floor counts them as they come.
        if (!m_ledger.Pace(size))
            return E_FAIL;
        const AttemptLedger::Sniffed sniffed = m_ledger.Sniff(bytes, size, false);
        return sniffed.decided ? TakeSniffed(sniffed, requestId) : S_OK;
    }
    if (!m_queuedMode)
        return m_pFile.load() != nullptr ? WriteDirect(data, size) : E_UNEXPECTED;

    // The part of a whole-file answer that the file holds already is dropped.
    if (!m_ledger.Take(bytes, size))
        return E_FAIL;
    return Queue(bytes, size, requestId);
}

HRESULT FileDownloader::JudgeShortBody()
{
    if (!m_ledger.AwaitsBody())
        return S_OK;
    return TakeSniffed(m_ledger.Sniff(nullptr, 0, true), 0);
}

HRESULT FileDownloader::TakeSniffed(const AttemptLedger::Sniffed& sniffed, unsigned long long requestId)
{
    const HRESULT applied = ApplyVerdict(sniffed.verdict);
    if (applied != S_OK || !sniffed.verdict.take)
        return applied;
    const char* bytes = sniffed.held.data();
    int size = static_cast<int>(sniffed.held.size());
    if (!m_queuedMode)
        return WriteDirect(bytes, size);
    m_ledger.Skip(bytes, size);
    return Queue(bytes, size, requestId);
}

HRESULT FileDownloader::Queue(const char* bytes, int size, unsigned long long requestId)
{
    if (size <= 0)
        return S_OK;
    // Bytes beyond the end of the file show a body whose framing broke:
    // none of them reaches the file, and the answer is refused.
    if (!m_ledger.Fits(size) || !OpenFile())
        return E_FAIL;

    switch (m_queue.Push(bytes, static_cast<size_t>(size)))
    {
    case ReceivedDataQueue::PushResult::Stopped: return S_FALSE;   // the writer has stopped
    case ReceivedDataQueue::PushResult::NoMemory: return E_OUTOFMEMORY;
    case ReceivedDataQueue::PushResult::Queued: break;
    }
    const long long position = m_ledger.Deliver(size);
    // Qt reports progress only while data flows into its buffer, so the
    // data delivered counts as received too (the writer may hold it back).
    m_state.RaiseReceived(position);

    const bool suspended = m_memoryLimit.IsUpperLimit(m_filePath) && SuspendRequest(requestId);
    if (m_state.IsStopRequested())
        return S_FALSE;
    // A failure answer makes the client end the request at once, before the
    // data it has already taken in from the network reaches the queue.
    return suspended ? E_FAIL : S_OK;
}

bool FileDownloader::SuspendRequest(unsigned long long requestId)
{
    const long long resumePos = m_state.ResumePosition();
    long long delivered = 0;
    if (!m_ledger.SetAside(delivered))
        return false;
    FILEDOWNLOADER_LOG_INFO(m_log, "Suspend download : StartPos=%lld, DataSize=%lld, FileName=%s", resumePos,
                            delivered, m_filePath.c_str());
    m_state.ChangeStatus(FileDownloadStatus::Downloading, FileDownloadStatus::Suspended);
    IHttpClient* pClient = m_pAttemptClient;
    if (pClient != nullptr)
        pClient->AbortRequest(requestId);
    return true;
}

HRESULT FileDownloader::OnUpdateProgress(long long received, long long total)
{
    // A body held back for its first bytes is not the file's yet.
    if (m_ledger.AwaitsBody())
        return m_state.IsStopRequested() ? S_FALSE : S_OK;
    long long knownTotal = -1;
    const ResumeDecision::Attempt attempt = m_ledger.Current(&knownTotal);
    const bool queued = m_queuedMode;
    // Qt takes a chunked body's size from a Content-Length beside it: no size.
    if (attempt.chunked && total != received)
        total = -1;
    return m_state.RecordReceived(queued ? attempt.bodyStart : 0, received, total, queued ? knownTotal : -1, !queued);
}

// The head of each answer is judged before any of its body reaches the file,
// together with the body's first bytes when its type says page.
HRESULT FileDownloader::OnResponseStarted(int statusCode, const appfw::net::HttpHeader* pHeaders, int count)
{
    ResumeDecision::Verdict verdict;
    const long long headBytes = HeadBytes(pHeaders, count);
    if (count > kMaxHeadLines || headBytes > kMaxHeadBytes)
    {
        verdict.refusal = AppFrameworkException::FormatMessage("The answer's head is too large : Lines=%d, Bytes=%lld",
                                                               count, headBytes);
        m_ledger.Refuse(verdict.refusal);
    }
    else
    {
        verdict = m_ledger.Judge(statusCode, DownloadAnswer::Read(pHeaders, count), m_queuedMode);
    }
    return verdict.waitForBody ? S_OK : ApplyVerdict(verdict);
}

HRESULT FileDownloader::ApplyVerdict(const ResumeDecision::Verdict& verdict)
{
    if (!verdict.refusal.empty())
        return E_FAIL;
    if (verdict.restart)
    {
        FILEDOWNLOADER_LOG_WARN(m_log, "Download from the beginning : FileName=%s", m_filePath.c_str());
        m_state.ResetReceived();
    }
    if (verdict.mark)
        m_queue.PushMark(verdict.truncateTo, verdict.validator);
    PublishKnownTotal();
    return S_OK;
}

// The resumable download's file is created, or emptied, by the first body
// byte that goes to it: an answer refused, or one that brings nothing before
// the download ends, leaves the path as it was (a file of no bytes is made
// once the download completes it, see DownloadFileWriter). A one-request
// download opens its file before it asks (and removes it when it fails).
bool FileDownloader::OpenFile()
{
    if (m_pFile.load() != nullptr)
        return true;
    FILE* pFile = std::fopen(m_filePath.c_str(), "wb");
    if (pFile == nullptr)
    {
        FILEDOWNLOADER_LOG_ERROR(m_log, "Failed to open file : FileName=%s", m_filePath.c_str());
        m_queue.Stop();
        m_state.Fail(AFW_E_FILE_ACCESS,
                     AppFrameworkException::FormatMessage("Failed to open file : FileName=%s", m_filePath.c_str()));
        return false;
    }
    // The writer counts a byte as written once the system has it (see RunAttempts).
    std::setvbuf(pFile, nullptr, _IONBF, 0);
    m_pFile = pFile;
    return true;
}

// The file's size as the answer's head gives it. Qt reports progress at most
// every 100 ms, so a transfer that stalls right after its first bytes would
// otherwise leave the size unknown for as long as it stalls.
void FileDownloader::PublishKnownTotal()
{
    const long long knownTotal = m_ledger.KnownTotal();
    if (knownTotal < 0)
        return;
    m_state.SetTotal(knownTotal);
}

HRESULT FileDownloader::IsStopRequested()
{
    return m_state.IsStopRequested() ? S_OK : S_FALSE;
}

HRESULT FileDownloader::IsReadyForData()
{
    if (!m_queuedMode || m_state.IsStopRequested())
        return S_OK;
    if (m_queue.IsReady())
        return S_OK;
    // The data waits for the writer, not for the server.
    m_ledger.RestartFloor();
    return S_FALSE;
}

} // namespace Trellick::SDK
