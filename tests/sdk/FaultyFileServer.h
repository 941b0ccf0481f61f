#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "HttpTestServer.h"

// How the faulty file server answers one request for its file.
struct FileAnswer
{
    enum Kind
    {
        Honest,        // 200, or 206 for a "bytes=N-" range
        IgnoreRange,   // 200 with the whole file, whatever the range (cut after bytes, when given)
        Cut,           // as Honest, but the connection closes after bytes of the body
        ShortRange,    // 206 holding only the next bytes of the range (as a server may)
        ShiftedRange,  // 206 whose range starts bytes before the asked position
        WholeAs206,    // 206 with the whole file, "bytes 0-…", whatever the range
        OtherTotal,    // 206 from the asked position that gives a total bytes larger
        Gzip,          // the body gzip-encoded when the request accepts it; cut after half the bytes sent
        Stall,         // the head and bytes of the body, then nothing until the client goes
        Changed,       // as Honest, of the file's next version (see SetVersions)
        ChunkedGarbage,  // 200 with the whole file, whatever the range, chunked; after bytes a chunk-size line "zz"
        ChunkedOverflow, // likewise with a chunk size too large for any number
        ChunkedWithLength, // the whole body chunked, with a Content-Length of bytes beside it
        ChunkedEnd,    // as Honest, chunked, the body ended as if whole (the last chunk) after bytes
        ChunkedWhole,  // 200 with the whole file, whatever the range, chunked and ended by its last chunk;
                       // with a Content-Length of bytes beside when bytes is not 0
        Bare416,       // 416 without a Content-Range
    };
    Kind kind = Honest;
    size_t bytes = 0;
};

// Serves one file at a path of an HttpTestServer: the n-th request (from 0) is
// answered as answers[n], later ones honestly (a range that starts at or after
// the end with 416 and "bytes */size"). It counts what it sends. Every answer
// closes its connection.
class FaultyFileServer
{
public:
    FaultyFileServer(HttpTestServer& server, const std::string& path, std::string body,
                     std::vector<FileAnswer> answers, size_t piece = 64 * 1024, int gapMs = 0);

    // The file's later versions, each the size of the first: an answer of kind
    // Changed makes the next one current. Every answer names its version with
    // header ("ETag", "Last-Modified") and validators[version]; a range asked
    // with an If-Range that names another version gets the whole file (206 from
    // the range regardless when the server ignores If-Range).
    void SetVersions(std::vector<std::string> laterBodies, const std::string& header,
                     std::vector<std::string> validators, bool honoursIfRange = true);

    // Every answer carries this Date header from now on (none when empty).
    void SetDate(const std::string& date);
    // Every answer carries this Content-Type from now on (none when empty).
    void SetType(const std::string& type);

    // Body bytes sent over all requests.
    long long SentBytes() const { return m_pState->sent; }
    int RequestCount() const { return m_pState->requests; }
    // The Range header ("-" for none) of each request that took an answer of
    // its own, in order: without Qt's repetitions of a request.
    std::vector<std::string> AnsweredRanges() const;
    // Their If-Range headers likewise ("-" for none).
    std::vector<std::string> AnsweredIfRanges() const;

private:
    // Shared with the server's handler, which may still run when this object goes.
    struct State
    {
        std::string body;
        std::vector<std::string> laterBodies;
        std::string validatorHeader;
        std::vector<std::string> validators;
        bool honoursIfRange = true;
        std::string date;     // with mutex
        std::string type;     // with mutex
        size_t version = 0;   // with mutex
        std::vector<FileAnswer> answers;
        size_t piece;
        int gapMs;
        std::atomic<int> requests{0};
        std::atomic<long long> sent{0};
        // With mutex: the answer for the next request, and what the last one
        // was, to tell Qt's own repetitions of it.
        std::mutex mutex;
        size_t nextAnswer = 0;
        size_t lastAnswer = 0;
        std::string lastRange;
        std::vector<std::string> answeredRanges;
        std::vector<std::string> answeredIfRanges;
        bool closedEarly = false;
        std::chrono::steady_clock::time_point closedAt;

        void Serve(const HttpTestRequest& request, HttpTestConnection& connection);
        bool SendBody(HttpTestConnection& connection, const std::string& bytes, size_t limit);
        // The body in chunks of piece bytes up to limit, then sizeLine (the
        // last chunk "0" when empty).
        bool SendChunks(HttpTestConnection& connection, const std::string& bytes, size_t limit,
                        const std::string& sizeLine);
    };

    std::shared_ptr<State> m_pState;
};
