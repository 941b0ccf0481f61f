#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "FileDownloader/FileDownloader.h"
#include "FileDownloader/FileDownloaderLog.h"
#include "appfw/AppFrameworkException.h"

// What the HTTP client's thread hands the downloader: the answer's head, the
// received data and the progress.

namespace Trellick::SDK {

using appfw::AppFrameworkException;
using appfw::net::IHttpClient;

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
        const long long skipped = std::min<long long>(m_attempt.skip, std::max(size, 0));
        m_attempt.skip -= skipped;
        bytes += skipped;
        size -= static_cast<int>(skipped);
    }
    if (size <= 0)
        return S_OK;

    {
        // Bytes beyond the end of the file show a body whose framing broke:
        // none of them reaches the file, and the answer is refused.
        std::lock_guard<std::mutex> lock(m_carryMutex);
        const long long end = m_attempt.writeStart + m_carriedBytes + m_deliveredBytes + size;
        if (m_knownTotal >= 0 && end > m_knownTotal)
        {
            m_attempt.refusal = AppFrameworkException::FormatMessage(
                "The answer holds more bytes than the file : Position=%lld, Total=%lld", end, m_knownTotal);
            return E_FAIL;
        }
    }

    ReceivedData chunk;
    if (!NewPiece(chunk, size))
        return E_OUTOFMEMORY;
    std::memcpy(chunk.data.get(), bytes, static_cast<size_t>(size));
    chunk.size = size;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_writeFailed)
            return S_FALSE;   // the writer has stopped: nothing more is queued
        ChangeQueuedBytes(size);
        m_queue.push(std::move(chunk));
    }
    long long position;
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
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
    IHttpClient* pClient = m_pAttemptClient;
    if (pClient != nullptr)
        pClient->AbortRequest(requestId);
    return true;
}

HRESULT FileDownloader::OnUpdateProgress(long long received, long long total)
{
    long long bodyStart = 0;
    long long knownTotal = -1;
    bool chunked = false;
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        chunked = m_attempt.chunked;
        if (m_queuedMode)
        {
            bodyStart = m_attempt.bodyStart;
            knownTotal = m_knownTotal;
        }
    }
    // Qt takes a chunked body's size from a Content-Length beside it: no size.
    if (chunked && total != received)
        total = -1;
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (received == 0 && total == 0)
        return m_stop ? S_FALSE : S_OK;
    if (m_stop)
        return S_FALSE;

    m_progress.receivedBytes = std::max<long long>(m_progress.receivedBytes, bodyStart + received);
    m_progress.totalBytes = knownTotal >= 0 ? knownTotal : total + bodyStart;
    if (!m_queuedMode && total > 0)
        m_progress.percent = Percent(received, total);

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

HRESULT FileDownloader::IsStopRequested()
{
    return m_stop ? S_OK : S_FALSE;
}

} // namespace Trellick::SDK
