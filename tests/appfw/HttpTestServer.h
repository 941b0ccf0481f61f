#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// One request as the test server read it.
struct HttpTestRequest
{
    std::string method;
    std::string target;  // as sent: origin form or, through a proxy, absolute form
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int connection = 0;  // number of the connection it came on, from 1
    int clientPort = 0;  // the client's port of that connection

    // The value of a header (case-insensitive name), empty when absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
    // The target's path without the query.
    std::string Path() const;
};

// The server end of one client connection.
class HttpTestConnection
{
public:
    explicit HttpTestConnection(int fd) : m_fd(fd) {}

    bool Send(const std::string& bytes);
    // A complete answer with Content-Length; extra holds further header lines.
    bool Respond(int status, const std::string& reason, const std::string& body, const std::string& extra = "");
    // Ask the server to close the connection after the handler returns.
    void Close() { m_close = true; }
    bool IsClosing() const { return m_close; }
    int Fd() const { return m_fd; }

private:
    int m_fd;
    bool m_close = false;
};

// A small threaded HTTP/1.1 server on a loopback address (127.0.0.1 unless
// given) with keep-alive: one thread per connection, handlers chosen by path,
// every request recorded. A connection that does not open with a request line
// is answered 400 and closed.
class HttpTestServer
{
public:
    typedef std::function<void(const HttpTestRequest&, HttpTestConnection&)> Handler;

    explicit HttpTestServer(const std::string& address = "127.0.0.1");
    ~HttpTestServer();

    void Handle(const std::string& path, Handler handler);
    // Handler for requests whose path has no handler of its own (404 otherwise).
    void HandleOthers(Handler handler);

    int Port() const { return m_port; }
    std::string Origin() const;                     // http://address:port
    std::string Url(const std::string& path) const; // origin + path
    std::vector<HttpTestRequest> Requests() const;
    int ConnectionCount() const { return m_connections.load(); }

private:
    void AcceptLoop();
    void Serve(int fd, int connection, int clientPort);
    bool ReadRequest(int fd, std::string& buffer, HttpTestRequest& request);

    std::string m_address;
    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    std::map<std::string, Handler> m_handlers;
    Handler m_othersHandler;
    std::vector<HttpTestRequest> m_requests;
    std::vector<std::thread> m_threads;
    std::vector<int> m_openFds;
};
