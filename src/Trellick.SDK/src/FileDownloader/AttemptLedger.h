#pragma once

#include <mutex>
#include <string>

#include "FileDownloader/AttemptProgressFloor.h"
#include "FileDownloader/BodySniff.h"
#include "FileDownloader/DownloadAnswer.h"
#include "FileDownloader/ResumeDecision.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::SDK {

// What the running request of a download asked for, was told and brought:
// the resume decision, the progress floor, the bytes the attempt delivered
// and those a suspension set aside. The download thread, the HTTP client's
// thread and the caller's share it, so each call holds its own lock for its
// whole step; the lock is never held while the downloader's state is touched.
class AttemptLedger
{
public:
    // What an ended attempt brought, read and cleared in one step.
    struct End
    {
        long long bytes = 0;      // delivered and set aside: they follow the attempt's start
        bool suspended = false;   // a suspension set some of them aside
        ResumeDecision::Attempt attempt;
        long long knownTotal = -1;
    };

    // What the first bytes of a body whose head waits for them decided.
    struct Sniffed
    {
        bool decided = false;
        ResumeDecision::Verdict verdict;
        std::string held;   // the body so far: its first bytes, once decided
    };

    AttemptLedger(appfw::logging::LoggerHelper& log, AttemptProgressFloor::Limits floor)
        : m_resume(log), m_progressFloor(floor)
    {
    }
    AttemptLedger(const AttemptLedger&) = delete;
    AttemptLedger& operator=(const AttemptLedger&) = delete;

    // ResumeDecision's, each under the lock.
    void Reset(const std::string& filePath);
    void SetValidator(const std::string& validator);
    void BeginDirect(long long rangeStart, bool rangeSent);
    ResumeDecision::Verdict Judge(int statusCode, const DownloadAnswer& answer, bool queued);
    void Refuse(const std::string& reason);
    void ConfirmEnd(long long position);
    long long KnownTotal() const;
    bool AwaitsBody() const;
    // size more bytes of the body whose head waits, or (ended) its end: the
    // verdict once they are enough to tell a page from a file.
    Sniffed Sniff(const char* bytes, int size, bool ended);
    // A copy of the running attempt, and the file's size that the answers told.
    ResumeDecision::Attempt Current(long long* pKnownTotal = nullptr) const;

    // A resumable attempt from rangeStart begins now: nothing counted yet.
    ResumeDecision::Request Begin(long long rangeStart);
    void ClearCounts();
    // Takes size bytes that arrived now and drops from the front of them what
    // the file holds already; false when they come too slowly: the answer is
    // then refused as one below the progress floor.
    bool Take(const char*& bytes, int& size);
    // Take's measure alone, for bytes held back before they are taken.
    bool Pace(int size);
    // Take's drop alone, for held bytes taken.
    void Skip(const char*& bytes, int& size);
    // False when size more bytes would pass the end of the file: the answer
    // is then refused, as one whose framing broke.
    bool Fits(int size);
    // size bytes were queued; the file's position after them.
    long long Deliver(int size);
    // Sets the bytes delivered aside for a suspension and gives their number;
    // false, with nothing set aside, when the request ends anyway (its last
    // piece, or any piece of an answer of unknown length).
    bool SetAside(long long& delivered);
    End TakeEnd();
    // The downloader holds the data back: that wait is not the server's.
    void RestartFloor();

private:
    // With the lock: the file's position after the bytes the attempt brought.
    long long Position() const;
    bool PaceLocked(int size);
    void SkipLocked(const char*& bytes, int& size);

    mutable std::mutex m_mutex;
    long long m_deliveredBytes = 0;
    long long m_carriedBytes = 0;
    ResumeDecision m_resume;
    AttemptProgressFloor m_progressFloor;
    BodySniff m_sniff;
};

} // namespace Trellick::SDK
