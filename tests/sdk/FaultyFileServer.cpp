/*
 * Serves one file over a test server while breaking the answers in chosen ways, to exercise
 * clients that resume downloads. Each request takes the next FileAnswer from a list; Serve derives
 * from it the status, the headers, the bytes and how many of them really go out, then sends them
 * in pieces through SendBody or SendChunks. The object and the registered handler share one State.
 * Its mutex covers the choice of the answer and the settings, but not the sending.
 */
#include "FaultyFileServer.h"

#include <sys/socket.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

// Compresses in a single call, which works because deflateBound gives room for the worst case.
std::string Gzip(const std::string& bytes)
{
    z_stream stream = {};
    // For zlib, 15 is the largest window, and adding 16 asks for a gzip header and trailer in
    // place of the zlib ones.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string encoded(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&encoded[0]);
    stream.avail_out = static_cast<uInt>(encoded.size());
    deflate(&stream, Z_FINISH);
    encoded.resize(stream.total_out);
    deflateEnd(&stream);
    return encoded;
}

// Both positions are inclusive: bytes 40 to the end of a 100 byte file give 40-99/100.
std::string Range(size_t first, size_t last, size_t total)
{
    return "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
           std::to_string(total) + "\r\n";
}

} // namespace

FaultyFileServer::FaultyFileServer(HttpTestServer& server, const std::string& path, std::string body,
                                   std::vector<FileAnswer> answers, size_t piece, int gapMs)
    : m_pState(std::make_shared<State>())
{
    m_pState->body = std::move(body);
    m_pState->answers = std::move(answers);
    m_pState->piece = piece;
    m_pState->gapMs = gapMs;
    // The lambda captures this copy and not the object, so the state lives as long as the handler,
    // even if the FaultyFileServer is gone. The state is filled before Handle, since requests may
    // come from then on.
    std::shared_ptr<State> pState = m_pState;
    server.Handle(path, [pState](const HttpTestRequest& request, HttpTestConnection& connection) {
        pState->Serve(request, connection);
    });
}

// Version 0 is the constructor's body and version n is laterBodies[n - 1], whereas validators are
// indexed by the version itself. One later body therefore goes with two validators.
void FaultyFileServer::SetVersions(std::vector<std::string> laterBodies, const std::string& header,
                                   std::vector<std::string> validators, bool honoursIfRange)
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    m_pState->laterBodies = std::move(laterBodies);
    m_pState->validatorHeader = header;
    m_pState->validators = std::move(validators);
    m_pState->honoursIfRange = honoursIfRange;
}

void FaultyFileServer::SetDate(const std::string& date)
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    m_pState->date = date;
}

void FaultyFileServer::SetType(const std::string& type)
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    m_pState->type = type;
}

// Returns a copy taken under the lock. There is one entry for each request that was not a repeat,
// with "-" where the header was missing.
std::vector<std::string> FaultyFileServer::AnsweredRanges() const
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    return m_pState->answeredRanges;
}

std::vector<std::string> FaultyFileServer::AnsweredIfRanges() const
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    return m_pState->answeredIfRanges;
}

void FaultyFileServer::State::Serve(const HttpTestRequest& request, HttpTestConnection& connection)
{
    ++requests;
    const std::string range = request.Header("Range");
    // These are filled under the lock and used after it, so a slow or stalled answer doesn't block
    // other requests or the getters.
    size_t number;
    std::string current;
    std::string validator;
    std::string date;
    std::string type;
    bool rangeHolds = true;
    {
        // Qt sends a request again by itself, at once, when the connection
        // closed before it had read any of the answer: such a request gets the
        // answer of the one it repeats, not the next.
        std::lock_guard<std::mutex> lock(mutex);
        const bool repeated = closedEarly && range == lastRange &&
                              std::chrono::steady_clock::now() - closedAt < std::chrono::milliseconds(800);
        number = repeated ? lastAnswer : nextAnswer++;
        if (!repeated)
        {
            answeredRanges.push_back(request.HasHeader("Range") ? range : "-");
            answeredIfRanges.push_back(request.HasHeader("If-Range") ? request.Header("If-Range") : "-");
        }
        lastAnswer = number;
        lastRange = range;
        closedEarly = false;
        // A repeated request must not move the version on again. Once the later bodies are used
        // up, the last one stays.
        if (number < answers.size() && answers[number].kind == FileAnswer::Changed && !repeated &&
            version < laterBodies.size())
            ++version;
        current = version == 0 ? body : laterBodies[version - 1];
        validator = version < validators.size() ? validators[version] : std::string();
        date = this->date;
        type = this->type;
        // A server that honours If-Range continues only if the client's validator is still the
        // current one. After a change of version it no longer matches, and the whole new body is
        // sent.
        rangeHolds = !honoursIfRange || !request.HasHeader("If-Range") || request.Header("If-Range") == validator;
    }
    const FileAnswer answer = number < answers.size() ? answers[number] : FileAnswer();
    const size_t size = current.size();
    const bool ranged = range.rfind("bytes=", 0) == 0;
    // Only the first position is read: stoull stops at the dash, so "bytes=40-" and "bytes=40-59"
    // both give 40, and the answer runs to the end.
    const size_t asked = ranged ? static_cast<size_t>(std::stoull(range.substr(6))) : 0;
    // Capped because substr throws for a start beyond the end.
    size_t start = std::min(asked, size);
    if (answer.kind == FileAnswer::IgnoreRange || answer.kind == FileAnswer::ChunkedGarbage ||
        answer.kind == FileAnswer::ChunkedOverflow || answer.kind == FileAnswer::ChunkedWhole || !rangeHolds)
        start = 0;
    // Unlike the 416 below, this one has no Content-Range, so the client doesn't learn the real
    // size.
    if (answer.kind == FileAnswer::Bare416)
    {
        connection.Close();
        connection.Send("HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    if (answer.kind == FileAnswer::Honest && ranged && rangeHolds && asked >= size)
    {
        connection.Close();
        connection.Send("HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + std::to_string(size) +
                        "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }

    // A request from position 0 gets a plain 200, even if it carried a Range header.
    std::string status = start > 0 ? "206 Partial Content" : "200 OK";
    std::string headers;
    std::string bytes = current.substr(start);
    size_t limit = bytes.size();
    switch (answer.kind)
    {
    // The bytes themselves are shortened, so Content-Length agrees with the range. With size 100,
    // start 40 and 10 bytes the answer is 40-49/100 and is complete in itself.
    case FileAnswer::ShortRange:
        bytes.resize(std::min(bytes.size(), answer.bytes));
        limit = bytes.size();
        headers = Range(start, start + bytes.size() - 1, size);
        break;
    // Starts earlier than asked, and says so: start 40 with 5 bytes gives 35-99/100. The min keeps
    // the unsigned start from wrapping below zero.
    case FileAnswer::ShiftedRange:
        start -= std::min(start, answer.bytes);
        bytes = current.substr(start);
        limit = bytes.size();
        status = "206 Partial Content";
        headers = Range(start, size - 1, size);
        break;
    case FileAnswer::WholeAs206:
        bytes = current;
        limit = bytes.size();
        status = "206 Partial Content";
        headers = Range(0, size - 1, size);
        break;
    // The positions and bytes are right and only the total is off: 40-99/105 for a 100 byte file
    // with answer.bytes at 5.
    case FileAnswer::OtherTotal:
        status = "206 Partial Content";
        headers = Range(start, size - 1, size + answer.bytes);
        break;
    case FileAnswer::Gzip:
        if (request.Header("Accept-Encoding").find("gzip") != std::string::npos)
        {
            bytes = Gzip(bytes);
            headers = "Content-Encoding: gzip\r\n";
        }
        // Only half goes out, whether compressed or not, while Content-Length names the full
        // length. The range counts positions in the uncompressed file.
        limit = bytes.size() / 2;
        if (start > 0)
            headers += Range(start, size - 1, size);
        break;
    case FileAnswer::IgnoreRange:
        limit = answer.bytes > 0 ? answer.bytes : limit;
        break;
    case FileAnswer::Cut:
    case FileAnswer::Stall:
        // Only the limit shrinks, not the bytes, so Content-Length still promises more than is
        // sent.
        limit = std::min(bytes.size(), answer.bytes);
        [[fallthrough]];
    default:
        if (start > 0)
            headers = Range(start, size - 1, size);
        break;
    }
    if (!validatorHeader.empty() && !validator.empty())
        headers += validatorHeader + ": " + validator + "\r\n";
    if (!date.empty())
        headers += "Date: " + date + "\r\n";
    if (!type.empty())
        headers += "Content-Type: " + type + "\r\n";
    const bool chunked = answer.kind == FileAnswer::ChunkedGarbage || answer.kind == FileAnswer::ChunkedOverflow ||
                         answer.kind == FileAnswer::ChunkedWithLength || answer.kind == FileAnswer::ChunkedEnd ||
                         answer.kind == FileAnswer::ChunkedWhole;
    if (chunked)
    {
        headers += "Transfer-Encoding: chunked\r\nConnection: close\r\n";
        // Sends a Content-Length beside the chunked encoding; its value is answer.bytes,
        // independent of the real length.
        if (answer.kind == FileAnswer::ChunkedWithLength || (answer.kind == FileAnswer::ChunkedWhole && answer.bytes > 0))
            headers += "Content-Length: " + std::to_string(answer.bytes) + "\r\n";
        connection.Close();
        // "zz" is no hex number, and the long one has more digits than 64 bits can hold. An empty
        // line means a regular end.
        const std::string sizeLine = answer.kind == FileAnswer::ChunkedGarbage    ? "zz"
                                     : answer.kind == FileAnswer::ChunkedOverflow ? "fffffffffffffffffffff"
                                                                                  : "";
        // ChunkedEnd also stops after answer.bytes but closes with a proper last chunk, so the
        // shortened body looks complete.
        const bool cut = !sizeLine.empty() || answer.kind == FileAnswer::ChunkedEnd;
        if (connection.Send("HTTP/1.1 " + status + "\r\n" + headers + "\r\n"))
            SendChunks(connection, bytes, cut ? std::min(bytes.size(), answer.bytes) : bytes.size(), sizeLine);
        return;
    }
    headers += "Content-Length: " + std::to_string(bytes.size()) + "\r\nConnection: close\r\n";
    connection.Close();
    if (!connection.Send("HTTP/1.1 " + status + "\r\n" + headers + "\r\n") || !SendBody(connection, bytes, limit))
        return;
    // Remembers a cut answer so that the check above can recognise an automatic repeat. A stall is
    // left out, as there the client is the one to give up.
    if (limit < bytes.size() && answer.kind != FileAnswer::Stall)
    {
        std::lock_guard<std::mutex> lock(mutex);
        closedEarly = true;
        closedAt = std::chrono::steady_clock::now();
    }
    if (answer.kind == FileAnswer::Stall)
    {
        // Nothing more until the client gives up or the server ends.
        char c;
        // While the client is connected and silent, recv fails with EAGAIN. It returns 0 once the
        // client closes, which ends the loop; MSG_PEEK leaves any data unread.
        while (::recv(connection.Fd(), &c, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The last piece is cut to the limit: piece 4 and limit 10 send 4, 4 and 2 bytes. The piece size
// must be above zero or the loop would not advance.
bool FaultyFileServer::State::SendBody(HttpTestConnection& connection, const std::string& bytes, size_t limit)
{
    for (size_t position = 0; position < limit; position += piece)
    {
        const std::string part = bytes.substr(position, std::min(piece, limit - position));
        if (!connection.Send(part))
            return false;
        sent += static_cast<long long>(part.size());
        if (gapMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    }
    return true;
}

// Sends the bytes as chunks, each with its length in hex, so 26 bytes start with "1a". The loop
// never makes an empty chunk, which would end the body early. Only content bytes are added to
// sent.
bool FaultyFileServer::State::SendChunks(HttpTestConnection& connection, const std::string& bytes, size_t limit,
                                         const std::string& sizeLine)
{
    char size[32];
    for (size_t position = 0; position < limit; position += piece)
    {
        const std::string part = bytes.substr(position, std::min(piece, limit - position));
        std::snprintf(size, sizeof(size), "%zx\r\n", part.size());
        if (!connection.Send(size + part + "\r\n"))
            return false;
        sent += static_cast<long long>(part.size());
    }
    // After a bad size line up to 100 further bytes follow, so the client has data behind it to
    // misread. The limit must not exceed the size, or substr throws; Serve caps it.
    return connection.Send(sizeLine.empty() ? std::string("0\r\n\r\n") : sizeLine + "\r\n" + bytes.substr(limit, 100));
}
