#include <cstring>

#include "FileDownloader/DownloadAnswer.h"
#include "FileDownloader/FileDownloader.h"
#include "FileDownloader/FileDownloaderLog.h"
#include "appfw/AppFrameworkException.h"

// Judging the head of each answer of the resumable download before any of its
// body reaches the file: its body must be the file's own bytes, unencoded, of
// the version the bytes on disk belong to, and start where the file on disk
// ends; an answer that holds the whole file is taken after the part already on
// disk when it is of that version, and replaces it otherwise.

namespace Trellick::SDK {

using appfw::AppFrameworkException;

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

std::string FileDownloader::JudgeAnswer(int statusCode, const appfw::net::HttpHeader* pHeaders, int count)
{
    const long long headBytes = HeadBytes(pHeaders, count);
    if (count > kMaxHeadLines || headBytes > kMaxHeadBytes)
        return AppFrameworkException::FormatMessage("The answer's head is too large : Lines=%d, Bytes=%lld", count,
                                                    headBytes);
    // Other answers carry no data for the file (the HTTP client drops their body).
    if (statusCode < 200 || statusCode > 299)
        return std::string();
    const DownloadAnswer answer = DownloadAnswer::Read(pHeaders, count);
    if (!answer.IsUnencoded())
        return "The server sent an encoded body : Content-Encoding=" + answer.encoding;
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        m_attempt.chunked = answer.chunked;
    }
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
// nothing written, and the server is asked for the whole file from then on. A
// part of another version than the bytes on disk (from a server that does not
// honour If-Range) is refused too, and the whole file is asked for once.
std::string FileDownloader::JudgePartialAnswer(const DownloadAnswer& answer)
{
    const std::string validator = answer.Validator();
    bool adopt = false;
    bool restart = false;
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
        if (rangeStart > 0 && !validator.empty() && !m_validator.empty() && validator != m_validator)
        {
            m_partStale = true;
            return AppFrameworkException::FormatMessage(
                "The file changed on the server : StartPos=%lld, Validator=%s, Was=%s", rangeStart,
                validator.c_str(), m_validator.c_str());
        }
        m_attempt.bodyStart = answer.first;
        m_attempt.writeStart = answer.first;
        if (answer.total >= 0)
            m_knownTotal = answer.total;
        // A part from the first byte for a request that asked for the whole
        // file replaces the bytes on disk. The bytes that follow name their
        // version from now on.
        restart = !m_attempt.rangeSent && m_attempt.rangeStart > 0;
        adopt = restart || (!validator.empty() && validator != m_validator);
        if (adopt)
            m_validator = validator;
    }
    if (adopt)
        EnqueueValidator(restart ? 0 : -1, validator);
    return std::string();
}

// The whole file (a 200 answer). When part of it is on disk already, that part
// is dropped from the body if the answer is of the same version: of the size
// known so far and named by the strong validator of the bytes on disk. Another
// version, an unnamed one, or a file of another or unknown size, starts again
// from its first byte. A 200 for a range asked with If-Range says that the file has changed,
// unless it carries the very strong ETag that was sent (a server that serves
// no ranges at all).
void FileDownloader::TakeWholeAnswer(const DownloadAnswer& answer)
{
    const std::string validator = answer.Validator();
    bool restart = false;
    bool changed = false;
    bool named = false;
    {
        std::lock_guard<std::mutex> lock(m_carryMutex);
        Attempt& attempt = m_attempt;
        changed = attempt.rangeStart > 0 && IsOtherVersion(validator);
        // A 200 for a range shows a server that serves no ranges, unless it is
        // the answer If-Range asks for when the file has changed.
        const bool renamed = changed && validator != m_validator;
        if (attempt.rangeSent && !(attempt.ifRangeSent && renamed))
        {
            m_rangeUsable = false;
            FILEDOWNLOADER_LOG_WARN(m_log, "Range ignored by the server : StartPos=%lld, FileName=%s",
                                    attempt.rangeStart, m_filePath.c_str());
        }
        attempt.bodyStart = 0;
        if (attempt.rangeStart > 0)
        {
            // The part on disk is this answer's beginning only when both name
            // the same exact version; a file of the same size proves nothing.
            const bool sameVersion = !m_partStale && !validator.empty() && validator == m_validator;
            const bool sameFile = sameVersion && answer.length >= attempt.rangeStart &&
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
        // An answer of unknown length (chunked) of the version on disk keeps
        // the size an earlier answer gave.
        const bool sameVersion = !m_partStale && !validator.empty() && validator == m_validator;
        if (answer.length >= 0 || !sameVersion)
            m_knownTotal = answer.length;
        m_partStale = false;
        // What is written from now on is this answer's version; a part of the
        // same version taken after the bytes on disk keeps their name when the
        // answer gives none.
        named = attempt.rangeStart == 0 || restart || (!validator.empty() && validator != m_validator);
        if (named)
            m_validator = validator;
    }
    if (changed)
        FILEDOWNLOADER_LOG_WARN(m_log, "The file changed on the server : Validator=%s, FileName=%s",
                                validator.c_str(), m_filePath.c_str());
    if (restart)
    {
        FILEDOWNLOADER_LOG_WARN(m_log, "Download from the beginning : FileName=%s", m_filePath.c_str());
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_progress.receivedBytes = 0;
    }
    if (restart || named)
        EnqueueValidator(restart ? 0 : -1, validator);
}

bool FileDownloader::IsOtherVersion(const std::string& validator) const
{
    if (m_partStale)
        return true;
    if (m_attempt.ifRangeSent)
        return !(DownloadAnswer::IsStrongETag(validator) && validator == m_validator);
    return !validator.empty() && !m_validator.empty() && validator != m_validator;
}

void FileDownloader::EnqueueValidator(long long truncateTo, const std::string& validator)
{
    ReceivedData mark;
    mark.truncateTo = truncateTo;
    mark.setsValidator = true;
    mark.validator = validator;
    Enqueue(std::move(mark));
}

} // namespace Trellick::SDK
