#include "DownloadAnswer.h"
#include "FileDownloader.h"
#include "FileDownloaderLog.h"
#include "appfw/AppFrameworkException.h"

// Judging the head of each answer of the resumable download before any of its
// body reaches the file: its body must be the file's own bytes, unencoded, and
// start where the file on disk ends; an answer that holds the whole file is
// taken after the part already on disk.

namespace Trellick::SDK {

using appfw::AppFrameworkException;

std::string FileDownloader::JudgeAnswer(int statusCode, const appfw::net::HttpHeader* pHeaders, int count)
{
    // Other answers carry no data for the file (the HTTP client drops their body).
    if (statusCode < 200 || statusCode > 299)
        return std::string();
    const DownloadAnswer answer = DownloadAnswer::Read(pHeaders, count);
    if (!answer.IsUnencoded())
        return "The server sent an encoded body : Content-Encoding=" + answer.encoding;
    if (!m_queuedMode)
        return statusCode == 206 ? JudgeDirectPartialAnswer(answer) : std::string();
    if (statusCode == 206)
        return JudgePartialAnswer(answer);
    TakeWholeAnswer(answer);
    return std::string();
}

std::string FileDownloader::Misfit(long long rangeStart, const DownloadAnswer& answer)
{
    return AppFrameworkException::FormatMessage("The answer does not fit the request : StartPos=%lld, Content-Range=%s",
                                                rangeStart, answer.range.c_str());
}

// A one-request download for a range that starts at a given byte takes only a
// part that starts there.
std::string FileDownloader::JudgeDirectPartialAnswer(const DownloadAnswer& answer)
{
    std::lock_guard<std::mutex> lock(m_carryMutex);
    const long long rangeStart = m_attempt.rangeStart;
    if (rangeStart < 0 || (answer.hasRange && answer.first == rangeStart))
        return std::string();
    return Misfit(rangeStart, answer);
}

// A part of the file: taken only when it starts exactly at the resume position
// and belongs to a file of the size known so far. Anything else is refused with
// nothing written, and the server is asked for the whole file from then on.
std::string FileDownloader::JudgePartialAnswer(const DownloadAnswer& answer)
{
    std::lock_guard<std::mutex> lock(m_carryMutex);
    const long long rangeStart = m_attempt.rangeSent ? m_attempt.rangeStart : 0;
    const bool fits = answer.hasRange && answer.first == rangeStart &&
                      (answer.total < 0 || answer.last < answer.total) &&
                      (answer.length < 0 || answer.length == answer.last - answer.first + 1) &&
                      (m_knownTotal < 0 || answer.total < 0 || answer.total == m_knownTotal);
    if (!fits)
    {
        m_rangeUsable = false;
        return Misfit(rangeStart, answer);
    }
    m_attempt.bodyStart = answer.first;
    m_attempt.writeStart = answer.first;
    if (answer.total >= 0)
        m_knownTotal = answer.total;
    return std::string();
}

// The whole file (a 200 answer). When part of it is on disk already, that part
// is dropped from the body if the answer is of the size known so far; a file
// of another or unknown size starts again from its first byte.
void FileDownloader::TakeWholeAnswer(const DownloadAnswer& answer)
{
    bool restart = false;
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        Attempt& attempt = m_attempt;
        if (attempt.rangeSent)
        {
            m_rangeUsable = false;
            FILEDOWNLOADER_LOG_WARN(m_log, "Range ignored by the server : StartPos=%lld, FileName=%s",
                                    attempt.rangeStart, m_filePath.c_str());
        }
        attempt.bodyStart = 0;
        if (attempt.rangeStart > 0)
        {
            const bool sameFile = answer.length >= attempt.rangeStart &&
                                  (m_knownTotal < 0 || answer.length == m_knownTotal);
            if (sameFile)
            {
                attempt.skip = attempt.rangeStart;
            }
            else
            {
                attempt.writeStart = 0;
                restart = true;
            }
        }
        m_knownTotal = answer.length;
    }
    if (restart)
    {
        FILEDOWNLOADER_LOG_WARN(m_log, "Download from the beginning : FileName=%s", m_filePath.c_str());
        ReceivedData cut;
        cut.truncateTo = 0;
        Enqueue(std::move(cut));
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_progress.receivedBytes = 0;
    }
}

} // namespace Trellick::SDK
