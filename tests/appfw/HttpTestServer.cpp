/*
 * Runs a small HTTP server on sockets for the client tests. The constructor binds a loopback port
 * and starts the accept thread, which gives each connection a thread of its own; that thread reads
 * a request, records it, runs the handler for its path and repeats until the connection ends. One
 * mutex guards the handlers, the recorded requests, the open sockets and the thread list, and it
 * is not held while a handler runs. The destructor has to stop accepting before it ends the
 * connections.
 */
#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace {

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 may give.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

// The first of several equal names wins. An empty result can also be a header with an empty value,
// and HasHeader tells the two apart.
std::string HttpTestRequest::Header(const std::string& name) const
{
    for (const auto& header : headers)
        if (Lower(header.first) == Lower(name))
            return header.second;
    return std::string();
}

bool HttpTestRequest::HasHeader(const std::string& name) const
{
    for (const auto& header : headers)
        if (Lower(header.first) == Lower(name))
            return true;
    return false;
}

std::string HttpTestRequest::Path() const
{
    std::string path = target;
    const size_t scheme = path.find("://");
    if (scheme != std::string::npos)
    {
        const size_t slash = path.find('/', scheme + 3);
        path = (slash == std::string::npos) ? "/" : path.substr(slash);
    }
    // Without a question mark find returns npos, and substr then keeps the whole path.
    return path.substr(0, path.find('?'));
}

bool HttpTestConnection::Send(const std::string& bytes)
{
    size_t sent = 0;
    // The socket may take only part of the bytes at a time, so the loop goes on from where it
    // stopped.
    while (sent < bytes.size())
    {
        // With MSG_NOSIGNAL a connection the client has closed makes send fail; without it SIGPIPE
        // would end the whole test process.
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool HttpTestConnection::Respond(int status, const std::string& reason, const std::string& body,
                                 const std::string& extra)
{
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    // Answers with 204 or 304 carry no body in HTTP, so they announce no length.
    if (status != 204 && status != 304)
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    // Each line in extra must bring its own line end, or it would run into what follows.
    head += extra;
    // Close() has to be called before Respond() for the client to be told; the server closes after
    // the handler either way.
    if (m_close)
        head += "Connection: close\r\n";
    return Send(head + "\r\n" + body);
}

HttpTestServer::HttpTestServer(const std::string& host) : m_address(host)
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    if (::inet_pton(AF_INET, m_address.c_str(), &address.sin_addr) != 1 ||
        (ntohl(address.sin_addr.s_addr) >> 24) != 127)
        throw std::runtime_error("test server listens on loopback only");
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listenFd, 64) != 0)
        throw std::runtime_error("test server cannot listen");
    // The port was left at 0 for bind, so the system chose a free one; getsockname tells which.
    socklen_t length = sizeof(address);
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Started last, because the loop uses the listening socket at once.
    m_acceptThread = std::thread([this]() { AcceptLoop(); });
}

HttpTestServer::~HttpTestServer()
{
    m_stop = true;
    // Joining the accept thread first ensures that no socket or thread is added to the lists
    // handled below.
    m_acceptThread.join();
    ::close(m_listenFd);
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Shutting the sockets down wakes the threads that are blocked in recv. They close the
        // sockets themselves.
        for (const int fd : m_openFds)
            ::shutdown(fd, SHUT_RDWR);
        threads.swap(m_threads);
    }
    // Joined without the lock, since a Serve thread needs that lock to take its socket off the
    // list before it ends. A handler that is still running is waited for.
    for (auto& thread : threads)
        thread.join();
}

void HttpTestServer::Handle(const std::string& path, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers[path] = std::move(handler);
}

void HttpTestServer::HandleOthers(Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_othersHandler = std::move(handler);
}

std::string HttpTestServer::Origin() const
{
    return "http://" + m_address + ":" + std::to_string(m_port);
}

std::string HttpTestServer::Url(const std::string& path) const
{
    return Origin() + path;
}

std::vector<HttpTestRequest> HttpTestServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void HttpTestServer::AcceptLoop()
{
    while (!m_stop)
    {
        pollfd poller = {m_listenFd, POLLIN, 0};
        // The timeout of 50 ms lets the loop notice m_stop even when no client connects.
        if (::poll(&poller, 1, 50) <= 0)
            continue;
        sockaddr_in client = {};
        socklen_t length = sizeof(client);
        const int fd = ::accept(m_listenFd, reinterpret_cast<sockaddr*>(&client), &length);
        if (fd < 0)
            continue;
        // Incremented first, so connections are numbered from 1.
        const int connection = ++m_connections;
        const int clientPort = ntohs(client.sin_port);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_openFds.push_back(fd);
        m_threads.emplace_back([this, fd, connection, clientPort]() { Serve(fd, connection, clientPort); });
    }
}

void HttpTestServer::Serve(int fd, int connection, int clientPort)
{
    // Kept across requests: bytes read beyond one request are the start of the next one on this
    // connection.
    std::string buffer;
    for (;;)
    {
        HttpTestRequest request;
        if (!ReadRequest(fd, buffer, request))
        {
            // What does not open with a request line (a TLS handshake sent to
            // this plain server) is answered as an HTTP server answers it.
            if (!buffer.empty() && !std::isupper(static_cast<unsigned char>(buffer[0])))
                HttpTestConnection(fd).Send(
                    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            break;
        }
        request.connection = connection;
        request.clientPort = clientPort;
        // The handler is copied under the lock and run without it, so one that holds its answer
        // back blocks no other connection and may itself call Requests().
        Handler handler;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Recorded before the handler runs, so a test can see that a request has arrived while
            // its answer is still pending.
            m_requests.push_back(request);
            const auto found = m_handlers.find(request.Path());
            if (found != m_handlers.end())
                handler = found->second;
            else
                handler = m_othersHandler;
        }
        HttpTestConnection client(fd);
        if (handler)
            handler(request, client);
        else
            client.Respond(404, "Not Found", "no handler");
        if (client.IsClosing())
            break;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taken off the list before the close: afterwards the system may reuse the number, and the
        // destructor would shut down a foreign socket.
        m_openFds.erase(std::remove(m_openFds.begin(), m_openFds.end(), fd), m_openFds.end());
    }
    ::close(fd);
}

bool HttpTestServer::ReadRequest(int fd, std::string& buffer, HttpTestRequest& request)
{
    char chunk[16384];
    size_t headEnd;
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos)
    {
        // Methods start with a capital letter. Other input, such as a TLS handshake, might never
        // contain a blank line, and the loop would wait for it without end.
        if (!buffer.empty() && !std::isupper(static_cast<unsigned char>(buffer[0])))
            return false;
        const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
    const std::string head = buffer.substr(0, headEnd);
    // The 4 covers the blank line, so the buffer now starts with the body.
    buffer.erase(0, headEnd + 4);

    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t firstBlank = requestLine.find(' ');
    const size_t secondBlank = requestLine.find(' ', firstBlank + 1);
    request.method = requestLine.substr(0, firstBlank);
    // For "GET /a HTTP/1.1" the blanks are at 3 and 6, so the target starts at 4 and is 6 - 3 - 1
    // = 2 characters long.
    request.target = requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1);
    while (lineEnd != std::string::npos)
    {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        // The last header line has no line end within head; npos then means the rest of the text
        // and also ends the loop.
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        size_t valueStart = colon + 1;
        while (valueStart < line.size() && line[valueStart] == ' ')
            ++valueStart;
        request.headers.emplace_back(line.substr(0, colon), line.substr(valueStart));
    }

    const std::string length = request.Header("Content-Length");
    // Without a Content-Length the body counts as empty.
    const size_t bodyLength = length.empty() ? 0 : std::stoul(length);
    while (buffer.size() < bodyLength)
    {
        const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
    // Only the announced length is taken, and what follows stays for the next call.
    request.body = buffer.substr(0, bodyLength);
    buffer.erase(0, bodyLength);
    return true;
}
