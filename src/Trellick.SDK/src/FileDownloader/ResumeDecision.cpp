#include "FileDownloader/ResumeDecision.h"

#include "FileDownloader/FileDownloaderLog.h"
#include "appfw/AppFrameworkException.h"
#include "util/MediaBytes.h"

namespace Trellick::SDK {

using appfw::AppFrameworkException;

ResumeDecision::ResumeDecision(appfw::logging::LoggerHelper& log) : m_log(log) {}

void ResumeDecision::Reset(const std::string& filePath)
{
    m_filePath = filePath;
    m_attempt = Attempt();
    m_knownTotal = -1;
    m_rangeUsable = true;
    m_partStale = false;
    m_confirmAt = -1;
    m_awaited.reset();
}

void ResumeDecision::SetValidator(const std::string& validator)
{
    m_validator = validator;
}

// Only bytes tied to a strong validator are resumed: the range holds only for
// the version that If-Range names, and a changed file comes whole. Without one
// the size on disk proves nothing and the whole file is asked for again. So is
// it from a server that has answered a range with something else (the bytes
// already in the file are then dropped from its answer), and from one whose
// file is no longer the one the bytes on disk came from. The bytes after an
// unconfirmed end are asked for in any case, under If-Range where there is a
// strong validator.
ResumeDecision::Request ResumeDecision::Begin(long long rangeStart)
{
    // A server that cannot confirm an end by range is asked for the whole file.
    const bool confirming = m_confirmAt >= 0;
    const bool sendRange = (confirming && m_rangeUsable) ||
                           (!confirming && rangeStart > 0 && m_rangeUsable && !m_partStale && !m_validator.empty());
    m_attempt = Attempt();
    m_awaited.reset();
    m_attempt.rangeStart = rangeStart;
    m_attempt.rangeSent = sendRange;
    m_attempt.ifRangeSent = sendRange && !m_validator.empty();
    m_attempt.bodyStart = rangeStart;
    m_attempt.writeStart = rangeStart;
    m_attempt.confirming = confirming;
    Request request;
    request.sendRange = sendRange;
    if (m_attempt.ifRangeSent)
        request.ifRange = m_validator;
    return request;
}

void ResumeDecision::ConfirmEnd(long long position)
{
    m_confirmAt = position;
    FILEDOWNLOADER_LOG_INFO(m_log, "Confirm the end of the file : Position=%lld, FileName=%s", position,
                            m_filePath.c_str());
}

void ResumeDecision::BeginDirect(long long rangeStart, bool rangeSent)
{
    m_attempt = Attempt();
    m_awaited.reset();
    m_attempt.rangeSent = rangeSent;
    m_attempt.rangeStart = rangeSent ? rangeStart : -1;
}

// A type that says page is a hint, not a verdict: the body's first bytes
// decide, and until they have, the head waits with nothing decided. Only a
// body that begins the file is judged so: a part that continues it begins in
// the middle of the file, where a video may hold text.
ResumeDecision::Verdict ResumeDecision::Judge(int statusCode, const DownloadAnswer& answer, bool queued)
{
    const bool continues = statusCode == 206 && answer.hasRange && answer.first > 0;
    if (statusCode >= 200 && statusCode <= 299 && !continues && answer.IsUnencoded() && answer.IsTypedAsPage())
    {
        m_awaited = Awaited{statusCode, answer, queued};
        Verdict verdict;
        verdict.waitForBody = true;
        return verdict;
    }
    return Decide(statusCode, answer, queued);
}

ResumeDecision::Verdict ResumeDecision::JudgeBody(const std::string& firstBytes)
{
    if (!m_awaited)
        return Verdict();
    const Awaited awaited = std::move(*m_awaited);
    m_awaited.reset();
    // A sign-in or error page answered with 200 in place of the file.
    if (util::MediaBytes::ReadsAsPage(firstBytes))
        return Refused(PageRefusal(awaited.answer));
    return Decide(awaited.statusCode, awaited.answer, awaited.queued);
}

ResumeDecision::Verdict ResumeDecision::Decide(int statusCode, const DownloadAnswer& answer, bool queued)
{
    Verdict verdict = JudgeHead(statusCode, answer, queued);
    verdict.take = statusCode >= 200 && statusCode <= 299 && verdict.refusal.empty();
    return verdict;
}

ResumeDecision::Verdict ResumeDecision::JudgeHead(int statusCode, const DownloadAnswer& answer, bool queued)
{
    if (m_attempt.confirming)
        return JudgeEnd(statusCode, answer);
    if (statusCode < 200 || statusCode > 299)
        return Verdict();
    const std::string unfit = Unfit(answer);
    if (!unfit.empty())
        return Refused(unfit);
    m_attempt.chunked = answer.chunked;
    if (!queued)
        return statusCode == 206 ? JudgeDirectPart(answer) : Verdict();
    if (statusCode == 206)
        return JudgePart(answer);
    return TakeWhole(answer);
}

void ResumeDecision::Refuse(const std::string& reason)
{
    m_attempt.refusal = reason;
}

ResumeDecision::Verdict ResumeDecision::Refused(const std::string& reason)
{
    Refuse(reason);
    Verdict verdict;
    verdict.refusal = reason;
    return verdict;
}

// Asking again proves nothing: the server's answers cannot show the file's size.
ResumeDecision::Verdict ResumeDecision::Unknowable(const std::string& reason)
{
    m_attempt.endUnknowable = true;
    return Refused(reason);
}

std::string ResumeDecision::Misfit(long long rangeStart, const DownloadAnswer& answer)
{
    return AppFrameworkException::FormatMessage("The answer does not fit the request : StartPos=%lld, Content-Range=%s",
                                                rangeStart, answer.range.c_str());
}

std::string ResumeDecision::Unfit(const DownloadAnswer& answer)
{
    if (!answer.IsUnencoded())
        return "The server sent an encoded body : Content-Encoding=" + answer.encoding;
    return std::string();
}

// The type is named as sent, within a bound: the server chose its length.
std::string ResumeDecision::PageRefusal(const DownloadAnswer& answer)
{
    return AppFrameworkException::FormatMessage("The server sent a page, not the file : Content-Type=%s, "
                                                "Content-Length=%lld",
                                                answer.contentType.substr(0, 64).c_str(), answer.length);
}

// The answer to a request for the bytes after an unconfirmed end.
ResumeDecision::Verdict ResumeDecision::JudgeEnd(int statusCode, const DownloadAnswer& answer)
{
    const long long end = m_attempt.rangeStart;
    if (statusCode == 416)
    {
        // No byte there: the file ends there when the answer names that size.
        if (!answer.hasRange && answer.total == end)
        {
            m_attempt.endConfirmed = true;
            m_knownTotal = end;
            m_confirmAt = -1;
            return Verdict();
        }
        if (!answer.hasRange && answer.total >= 0)
        {
            // The server's file has another size: the bytes on disk are not it.
            m_partStale = true;
            m_confirmAt = -1;
            return Refused(AppFrameworkException::FormatMessage(
                "The file ends elsewhere on the server : Position=%lld, Content-Range=%s", end, answer.range.c_str()));
        }
        return Unknowable(AppFrameworkException::FormatMessage(
            "The server does not confirm the end of the file : Position=%lld, Content-Range=%s", end,
            answer.range.c_str()));
    }
    if (statusCode < 200 || statusCode > 299)
        return Verdict();
    const std::string unfit = Unfit(answer);
    if (!unfit.empty())
        return Refused(unfit);
    m_attempt.chunked = answer.chunked;
    if (statusCode == 206)
    {
        FILEDOWNLOADER_LOG_WARN(m_log, "Answer ended before the end of the file : Position=%lld, FileName=%s", end,
                                m_filePath.c_str());
        // More bytes: the earlier answer was cut short, and there is no end to
        // confirm. They are its rest only when If-Range tied them to its
        // version; a part refused (of another version, from a server that
        // ignores If-Range) leaves the whole file to be asked for.
        m_confirmAt = -1;
        if (!m_attempt.ifRangeSent)
        {
            m_partStale = true;
            return Refused(AppFrameworkException::FormatMessage(
                "The answer ended early and its version is unknown : Position=%lld", end));
        }
        return JudgePart(answer);
    }
    // The whole file: the range was ignored, unless the file has changed.
    m_confirmAt = -1;
    return TakeWhole(answer);
}

// A one-request download for a range that starts at a given byte takes only a
// part that starts there.
ResumeDecision::Verdict ResumeDecision::JudgeDirectPart(const DownloadAnswer& answer)
{
    const long long rangeStart = m_attempt.rangeStart;
    if (rangeStart < 0 || (answer.hasRange && answer.first == rangeStart))
        return Verdict();
    return Refused(Misfit(rangeStart, answer));
}

// A part of the file: taken only when it starts exactly at the resume position
// and belongs to a file of the size known so far. Anything else is refused with
// nothing written, and the server is asked for the whole file from then on. A
// part of another version than the bytes on disk (from a server that does not
// honour If-Range) is refused too, and the whole file is asked for once.
ResumeDecision::Verdict ResumeDecision::JudgePart(const DownloadAnswer& answer)
{
    const std::string validator = answer.Validator();
    const long long rangeStart = m_attempt.rangeSent ? m_attempt.rangeStart : 0;
    const bool fits = answer.hasRange && answer.first == rangeStart &&
                      (answer.total < 0 || answer.last < answer.total) &&
                      (answer.length < 0 || answer.length == answer.last - answer.first + 1) &&
                      (m_knownTotal < 0 || answer.total < 0 || answer.total == m_knownTotal);
    if (!fits)
    {
        m_rangeUsable = false;
        return Refused(Misfit(rangeStart, answer));
    }
    if (rangeStart > 0 && !validator.empty() && !m_validator.empty() && validator != m_validator)
    {
        m_partStale = true;
        return Refused(AppFrameworkException::FormatMessage(
            "The file changed on the server : StartPos=%lld, Validator=%s, Was=%s", rangeStart, validator.c_str(),
            m_validator.c_str()));
    }
    m_attempt.bodyStart = answer.first;
    m_attempt.writeStart = answer.first;
    if (answer.total >= 0)
        m_knownTotal = answer.total;
    // A part from the first byte for a request that asked for the whole file
    // replaces the bytes on disk. The bytes that follow name their version
    // from now on.
    Verdict verdict;
    verdict.restart = !m_attempt.rangeSent && m_attempt.rangeStart > 0;
    verdict.mark = verdict.restart || (!validator.empty() && validator != m_validator);
    if (verdict.mark)
    {
        m_validator = validator;
        verdict.truncateTo = verdict.restart ? 0 : -1;
        verdict.validator = validator;
    }
    return verdict;
}

// The whole file (a 200 answer). When part of it is on disk already, that part
// is dropped from the body if the answer is of the same version: of the size
// known so far and named by the strong validator of the bytes on disk. Another
// version, an unnamed one, or a file of another or unknown size, starts again
// from its first byte. A 200 for a range asked with If-Range says that the file
// has changed, unless it carries the very strong ETag that was sent (a server
// that serves no ranges at all). Without a length from such a server, and
// none stated before for this version, no answer can show where the file ends.
ResumeDecision::Verdict ResumeDecision::TakeWhole(const DownloadAnswer& answer)
{
    const std::string validator = answer.Validator();
    Attempt& attempt = m_attempt;
    const bool changed = attempt.rangeStart > 0 && IsOtherVersion(validator);
    // A 200 for a range shows a server that serves no ranges, unless it is the
    // answer If-Range asks for when the file has changed.
    const bool renamed = changed && validator != m_validator;
    if (attempt.rangeSent && !(attempt.ifRangeSent && renamed))
    {
        m_rangeUsable = false;
        FILEDOWNLOADER_LOG_WARN(m_log, "Range ignored by the server : StartPos=%lld, FileName=%s", attempt.rangeStart,
                                m_filePath.c_str());
    }
    // The part on disk is this answer's beginning only when both name the same
    // exact version; a file of the same size proves nothing.
    const bool sameVersion = !m_partStale && !validator.empty() && validator == m_validator;
    if (answer.length < 0 && !m_rangeUsable && !(sameVersion && m_knownTotal >= 0))
        return Unknowable(AppFrameworkException::FormatMessage(
            "The server states no size of the file and serves no ranges : Position=%lld", attempt.rangeStart));
    if (changed)
        FILEDOWNLOADER_LOG_WARN(m_log, "The file changed on the server : Validator=%s, FileName=%s",
                                validator.c_str(), m_filePath.c_str());
    attempt.bodyStart = 0;
    Verdict verdict;
    if (attempt.rangeStart > 0)
    {
        const bool sameFile = sameVersion && answer.length >= attempt.rangeStart &&
                              (m_knownTotal < 0 || answer.length == m_knownTotal);
        if (sameFile)
        {
            attempt.skip = attempt.rangeStart;
        }
        else
        {
            attempt.writeStart = 0;
            verdict.restart = true;
        }
    }
    // An answer of unknown length (chunked) of the version on disk keeps the
    // size an earlier answer gave.
    if (answer.length >= 0 || !sameVersion)
        m_knownTotal = answer.length;
    m_partStale = false;
    // What is written from now on is this answer's version; a part of the same
    // version taken after the bytes on disk keeps their name when the answer
    // gives none.
    verdict.mark = attempt.rangeStart == 0 || verdict.restart || (!validator.empty() && validator != m_validator);
    if (verdict.mark)
    {
        m_validator = validator;
        verdict.truncateTo = verdict.restart ? 0 : -1;
        verdict.validator = validator;
    }
    return verdict;
}

bool ResumeDecision::IsOtherVersion(const std::string& validator) const
{
    if (m_partStale)
        return true;
    if (m_attempt.ifRangeSent)
        return !(DownloadAnswer::IsStrongETag(validator) && validator == m_validator);
    return !validator.empty() && !m_validator.empty() && validator != m_validator;
}

} // namespace Trellick::SDK
