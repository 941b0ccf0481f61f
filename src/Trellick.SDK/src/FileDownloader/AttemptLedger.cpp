/*
 * Keeps the books of a download attempt behind one mutex: the resume decision, the first body
 * bytes held for judging, the pace check and the counts of delivered and set-aside bytes. Begin
 * opens an attempt, the answer is judged, pieces are paced, trimmed, checked against the total and
 * counted, and TakeEnd closes the account. Methods that find the answer unacceptable leave the
 * reason in the resume decision through Refuse. The helpers PaceLocked, SkipLocked and Position
 * expect the mutex to be held already.
 */
#include "FileDownloader/AttemptLedger.h"

#include <algorithm>

#include "appfw/AppFrameworkException.h"

namespace Trellick::SDK {

using appfw::AppFrameworkException;
using Clock = AttemptProgressFloor::Clock;

// Leaves the byte counts and the pace check alone; Begin resets those for each attempt.
void AttemptLedger::Reset(const std::string& filePath)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resume.Reset(filePath);
    m_sniff.Clear();
}

void AttemptLedger::SetValidator(const std::string& validator)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resume.SetValidator(validator);
}

void AttemptLedger::BeginDirect(long long rangeStart, bool rangeSent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resume.BeginDirect(rangeStart, rangeSent);
    m_sniff.Clear();
}

ResumeDecision::Verdict AttemptLedger::Judge(int statusCode, const DownloadAnswer& answer, bool queued)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resume.Judge(statusCode, answer, queued);
}

bool AttemptLedger::AwaitsBody() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resume.AwaitsBody();
}

AttemptLedger::Sniffed AttemptLedger::Sniff(const char* bytes, int size, bool ended)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Sniffed sniffed;
    if (!m_resume.AwaitsBody())
        return sniffed;
    // Undecided until the sniffer has enough bytes. When the body has ended, a shorter beginning
    // is judged as it is, since no more will come. The held bytes go back to the caller, who would
    // otherwise lose the start of the body.
    if (!m_sniff.Add(bytes, static_cast<size_t>(std::max(size, 0))) && !ended)
        return sniffed;
    sniffed.decided = true;
    sniffed.held = m_sniff.Take();
    sniffed.verdict = m_resume.JudgeBody(sniffed.held);
    return sniffed;
}

void AttemptLedger::Refuse(const std::string& reason)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resume.Refuse(reason);
}

void AttemptLedger::ConfirmEnd(long long position)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resume.ConfirmEnd(position);
}

long long AttemptLedger::KnownTotal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resume.KnownTotal();
}

// Copies the attempt and reads the total under one lock, so the two belong to the same moment.
ResumeDecision::Attempt AttemptLedger::Current(long long* pKnownTotal) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (pKnownTotal != nullptr)
        *pKnownTotal = m_resume.KnownTotal();
    return m_resume.Current();
}

ResumeDecision::Request AttemptLedger::Begin(long long rangeStart)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ResumeDecision::Request request = m_resume.Begin(rangeStart);
    m_sniff.Clear();
    m_progressFloor.Restart(Clock::now());
    m_deliveredBytes = 0;
    m_carriedBytes = 0;
    return request;
}

void AttemptLedger::ClearCounts()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_deliveredBytes = 0;
    m_carriedBytes = 0;
}

bool AttemptLedger::Take(const char*& bytes, int& size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The pace is taken before trimming, so bytes that are then skipped still count as progress of
    // the answer.
    if (!PaceLocked(size))
        return false;
    SkipLocked(bytes, size);
    return true;
}

bool AttemptLedger::Pace(int size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return PaceLocked(size);
}

void AttemptLedger::Skip(const char*& bytes, int& size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SkipLocked(bytes, size);
}

// A negative size counts as 0 bytes. When the pace is too low the reason is recorded as a refusal,
// so the caller needs nothing but the false.
bool AttemptLedger::PaceLocked(int size)
{
    if (m_progressFloor.Take(std::max(size, 0), Clock::now()))
        return true;
    const AttemptProgressFloor::Limits& limits = m_progressFloor.GetLimits();
    m_resume.Refuse(AppFrameworkException::FormatMessage("The answer brings less than %lld bytes in %lld ms",
                                                         limits.bytes, static_cast<long long>(limits.window.count())));
    return false;
}

void AttemptLedger::SkipLocked(const char*& bytes, int& size)
{
    ResumeDecision::Attempt& attempt = m_resume.Current();
    // Skips at most what this piece holds and carries the rest over: 1000 to skip and a piece of
    // 600 leave size 0 and 400 still to skip.
    const long long skipped = std::min<long long>(attempt.skip, std::max(size, 0));
    attempt.skip -= skipped;
    bytes += skipped;
    size -= static_cast<int>(skipped);
}

// Call before Deliver, as the piece is added to the position here: at 900 of 1000, a piece of 200
// would end at 1100 and is refused, one of 100 fits. An unknown total, below 0, lets any size
// pass.
bool AttemptLedger::Fits(int size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const long long end = Position() + size;
    const long long knownTotal = m_resume.KnownTotal();
    if (knownTotal < 0 || end <= knownTotal)
        return true;
    m_resume.Refuse(AppFrameworkException::FormatMessage(
        "The answer holds more bytes than the file : Position=%lld, Total=%lld", end, knownTotal));
    return false;
}

long long AttemptLedger::Deliver(int size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_deliveredBytes += size;
    return Position();
}

// Refuses when the total is unknown or already reached. Moving bytes from one count to the other
// leaves Position unchanged.
bool AttemptLedger::SetAside(long long& delivered)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const long long knownTotal = m_resume.KnownTotal();
    if (knownTotal < 0 || Position() >= knownTotal)
        return false;
    delivered = m_deliveredBytes;
    m_carriedBytes += m_deliveredBytes;
    m_deliveredBytes = 0;
    return true;
}

AttemptLedger::End AttemptLedger::TakeEnd()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    End end;
    end.suspended = m_carriedBytes != 0;
    end.bytes = m_carriedBytes + m_deliveredBytes;
    // Zeroed under the lock that read them, so a second call cannot report the same bytes again.
    m_carriedBytes = 0;
    m_deliveredBytes = 0;
    end.attempt = m_resume.Current();
    end.knownTotal = m_resume.KnownTotal();
    return end;
}

// Takes no lock itself: its callers hold m_mutex, and locking a std::mutex twice in one thread is
// not allowed.
long long AttemptLedger::Position() const
{
    return m_resume.Current().writeStart + m_carriedBytes + m_deliveredBytes;
}

// Restarts the pace check as Begin does, but keeps the counts and the resume state of the running
// attempt.
void AttemptLedger::RestartFloor()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progressFloor.Restart(Clock::now());
}

} // namespace Trellick::SDK
