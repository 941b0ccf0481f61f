#pragma once

#include <cstdint>
#include <cstddef>
#include <string>

#include "FileDownloader/DownloadAnswer.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::SDK {

// What the resumable download asks the server for, and what it does with each
// answer, so that every byte of the file lands in its place and the file holds
// one version of the server's file only:
// - a request for the rest of the file names the version of the bytes on disk
//   (Range with If-Range and a strong validator); without one the whole file
//   is asked for again;
// - an answer's body is taken when it is the file's own bytes, unencoded, of
//   the version of the bytes on disk and starting where the file on disk ends;
//   a whole-file answer of that version is taken after the part on disk, one
//   of another version replaces it; anything else is refused with nothing written;
// - an answer that ends where no answer said the file ends (a chunked body,
//   ended by its last chunk or by a chunk-size line Qt reads as one) is the
//   whole file once the next request, for the bytes after it, shows that there
//   are none (416 naming that size). More bytes of the same version (206 under
//   If-Range) are taken as the rest; without a strong validator, or when the
//   server's file has another size, the whole file is asked for again. Where
//   the server cannot tell (it serves no ranges, or answers 416 without the
//   size), the whole file is asked for again, and two whole answers in a row
//   that agree byte for byte are the file. A body cut by a closed connection
//   never gets here: Qt reports it as failed.
//
// Not thread-safe: the downloader keeps it under a lock of its own.
class ResumeDecision
{
public:
    // One request, as far as its answer has shown.
    struct Attempt
    {
        long long rangeStart = 0;  // the resume position when it was sent (direct
                                   // mode: the first byte asked for, -1 unknown)
        bool rangeSent = false;    // it carried a Range header
        bool ifRangeSent = false;  // and an If-Range header
        long long bodyStart = 0;   // file position of the answer's first body byte
        long long writeStart = 0;  // file position of the first byte it queues
        long long skip = 0;        // body bytes already in the file, dropped
        bool chunked = false;      // its body is chunked: its length is what the chunks frame
        std::string refusal;       // why its answer was refused; empty when taken
        bool confirming = false;   // it asks for the bytes after an unconfirmed end
        bool endConfirmed = false; // its answer showed that the file ends there
        bool sizeless = false;     // a whole-file answer without a length, its digest
        uint64_t digest = 0;       // taken over the bytes it queues
    };

    // What the next request of the resumable download asks for.
    struct Request
    {
        bool sendRange = false;  // "Range: bytes=<resume position>-"
        std::string ifRange;     // the If-Range value; empty: none
    };

    // What becomes of an answer's body.
    struct Verdict
    {
        std::string refusal;        // not empty: none of the body reaches the file
        bool restart = false;       // the file starts again from its first byte
        bool mark = false;          // before the body, the file is cut back to
        long long truncateTo = -1;  // truncateTo bytes (-1: not cut) and its bytes
        std::string validator;      // are named by validator from then on
    };

    // Logs through log.
    explicit ResumeDecision(appfw::logging::LoggerHelper& log);

    // A new download of filePath: nothing is known of the server's file yet.
    // The validator of the bytes on disk stays.
    void Reset(const std::string& filePath);
    // The validator of the bytes on disk (empty: their version is unknown).
    void SetValidator(const std::string& validator);
    const std::string& Validator() const { return m_validator; }

    // Begins a request of the resumable download for the rest of the file,
    // whose first rangeStart bytes are on disk.
    Request Begin(long long rangeStart);
    // The running request's answer ended at position of a file whose size no
    // answer gave: true when it is a whole-file answer equal to the one before
    // it (the file's size is then known). Otherwise the next request asks for
    // the bytes after it.
    bool ConfirmEnd(long long position);
    // Takes the bytes the running request queues into its digest.
    void Digest(const char* bytes, size_t size);
    // Begins the one request of a direct download; rangeStart is the first
    // byte its range asks for (-1 unknown), rangeSent whether it has one.
    void BeginDirect(long long rangeStart, bool rangeSent);

    // Judges the head of the running request's answer; queued is the resumable
    // download. Answers other than 2xx carry no data for the file.
    Verdict Judge(int statusCode, const DownloadAnswer& answer, bool queued);
    // Refuses the running request's answer for reason (none of its body from
    // now on reaches the file).
    void Refuse(const std::string& reason);

    Attempt& Current() { return m_attempt; }
    // The size of the whole file as the answers announced it; -1 unknown.
    long long KnownTotal() const { return m_knownTotal; }

private:
    Verdict JudgeEnd(int statusCode, const DownloadAnswer& answer);
    Verdict JudgePart(const DownloadAnswer& answer);
    Verdict JudgeDirectPart(const DownloadAnswer& answer);
    Verdict TakeWhole(const DownloadAnswer& answer);
    // Whether a whole-file answer named by validator is another version than the bytes on disk.
    bool IsOtherVersion(const std::string& validator) const;
    Verdict Refused(const std::string& reason);
    static std::string Misfit(long long rangeStart, const DownloadAnswer& answer);

    appfw::logging::LoggerHelper& m_log;
    std::string m_filePath;
    Attempt m_attempt;
    long long m_knownTotal = -1;
    // Whether the server answers ranges as asked.
    bool m_rangeUsable = true;
    // The validator of the version being written (sent as If-Range).
    std::string m_validator;
    // The bytes on disk are of another version than the server's: the next
    // request asks for the whole file.
    bool m_partStale = false;
    // Where an answer ended that no answer has confirmed as the file's end; -1 none.
    long long m_confirmAt = -1;
    // The last whole-file answer without a length: its size (-1 none) and digest.
    long long m_sizelessLength = -1;
    uint64_t m_sizelessDigest = 0;
};

} // namespace Trellick::SDK
