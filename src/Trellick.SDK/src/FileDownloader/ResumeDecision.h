#pragma once

#include <optional>
#include <string>

#include "FileDownloader/DownloadAnswer.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::SDK {

// What the resumable download asks the server for, and what it does with each
// answer's body, so that the file holds one version of the server's file,
// every byte in its place. The rest of a file is asked for only under a strong
// validator (If-Range), and a body is taken only when it fits the bytes on
// disk. The file is complete only at a size the server stated: a whole
// answer's Content-Length, a Content-Range total, or a 416 naming the end of a
// body that had none (the bytes after it are asked for). A server that can
// state none (it serves no ranges) ends the download failed. A body that
// cannot be the file is refused: an encoded one by its head, one typed as a
// page that begins the file once its first bytes read as a page (until they
// have, the head waits).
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
        bool endUnknowable = false; // refused for good: the server can state no size of the file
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
        bool take = false;          // the body goes to the file
        bool waitForBody = false;   // the body's first bytes decide (JudgeBody)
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
    // answer gave: the next request asks for the bytes after it.
    void ConfirmEnd(long long position);
    // Begins the one request of a direct download; rangeStart is the first
    // byte its range asks for (-1 unknown), rangeSent whether it has one.
    void BeginDirect(long long rangeStart, bool rangeSent);

    // Judges the head of the running request's answer; queued is the resumable
    // download. Answers other than 2xx carry no data for the file.
    Verdict Judge(int statusCode, const DownloadAnswer& answer, bool queued);
    // Whether the head judged last waits for the first bytes of its body.
    bool AwaitsBody() const { return m_awaited.has_value(); }
    // Judges the head that waits, by firstBytes of its body (all of it when
    // shorter than what tells a page from a file).
    Verdict JudgeBody(const std::string& firstBytes);
    // Refuses the running request's answer for reason (none of its body from
    // now on reaches the file).
    void Refuse(const std::string& reason);

    Attempt& Current() { return m_attempt; }
    const Attempt& Current() const { return m_attempt; }
    // The size of the whole file as the answers announced it; -1 unknown.
    long long KnownTotal() const { return m_knownTotal; }

private:
    // A head whose body decides.
    struct Awaited
    {
        int statusCode = 0;
        DownloadAnswer answer;
        bool queued = false;
    };

    Verdict Decide(int statusCode, const DownloadAnswer& answer, bool queued);
    Verdict JudgeHead(int statusCode, const DownloadAnswer& answer, bool queued);
    Verdict JudgeEnd(int statusCode, const DownloadAnswer& answer);
    Verdict JudgePart(const DownloadAnswer& answer);
    Verdict JudgeDirectPart(const DownloadAnswer& answer);
    Verdict TakeWhole(const DownloadAnswer& answer);
    // Whether a whole-file answer named by validator is another version than the bytes on disk.
    bool IsOtherVersion(const std::string& validator) const;
    Verdict Refused(const std::string& reason);
    Verdict Unknowable(const std::string& reason);
    static std::string Misfit(long long rangeStart, const DownloadAnswer& answer);
    // Why the body of a 2xx answer cannot be the file's bytes, by its head;
    // empty when it can.
    static std::string Unfit(const DownloadAnswer& answer);
    static std::string PageRefusal(const DownloadAnswer& answer);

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
    std::optional<Awaited> m_awaited;
};

} // namespace Trellick::SDK
