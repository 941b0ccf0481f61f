#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include <cerrno>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "HttpClientFixture.h"
#include "HttpTestListeners.h"

using namespace appfw::net;
using namespace std::chrono_literals;

namespace {

// Sends a body of count chunks of text, pause apart, with or without a length.
HttpTestServer::Handler Streaming(int count, std::chrono::milliseconds pause, const std::string& chunk,
                                  std::chrono::milliseconds stallAfterFirst = 0ms)
{
    return [=](const HttpTestRequest&, HttpTestConnection& c) {
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(chunk.size() * count) + "\r\n\r\n");
        for (int i = 0; i < count; ++i)
        {
            if (!c.Send(chunk))
                return;
            std::this_thread::sleep_for(i == 0 && stallAfterFirst > 0ms ? stallAfterFirst : pause);
        }
    };
}

// Sends the head and first, then nothing until the client has gone (at most a
// minute), and then a last try at the rest.
HttpTestServer::Handler Stalling(const std::string& first)
{
    return [=](const HttpTestRequest&, HttpTestConnection& c) {
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(first.size() * 2) + "\r\n\r\n" + first);
        char byte;
        for (int i = 0; i < 3000 && ::recv(c.Fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN; ++i)
            std::this_thread::sleep_for(20ms);
        c.Send(first);
    };
}

class HttpDownloadTest : public HttpClientFixture
{
protected:
    HRESULT Download(const std::string& url, TestDownloadListener& listener, int timeout = 5000,
                     HttpRequestType type = HttpRequestType::GET)
    {
        m_response.Reset();
        return m_client->Download(Request(type, url).Get(), &listener, &m_response, timeout);
    }

    ComPtr<IHttpResponse> m_response;
};

TEST_F(HttpDownloadTest, BodyReachesTheListenerPieceByPieceAndNotTheResponse)
{
    m_server.Handle("/clip", Streaming(5, 50ms, "0123456789"));
    TestDownloadListener listener;
    ASSERT_EQ(S_OK, Download(m_server.Url("/clip"), listener));
    EXPECT_EQ(200, Status(m_response.Get()));
    EXPECT_EQ("", Content(m_response.Get()));

    std::string expected;
    for (int i = 0; i < 5; ++i)
        expected += "0123456789";
    EXPECT_EQ(expected, listener.Body());
    EXPECT_GT(listener.DataCalls(), 1);
    ASSERT_FALSE(listener.Progress().empty());
    EXPECT_EQ(std::make_pair(50LL, 50LL), listener.Progress().back());
}

TEST_F(HttpDownloadTest, PartialContentAndPostDownloadsAreDelivered)
{
    m_server.Handle("/range", [](const HttpTestRequest& request, HttpTestConnection& c) {
        c.Respond(206, "Partial Content", "part:" + request.Header("Range"),
                  "Content-Range: bytes 10-19/100\r\n");
    });
    m_server.Handle("/post", [](const HttpTestRequest& request, HttpTestConnection& c) {
        c.Respond(200, "OK", "posted:" + request.body);
    });

    TestDownloadListener ranged;
    ComPtr<IHttpRequest> request = Request(HttpRequestType::GET, m_server.Url("/range"));
    request->AddHeader("Range", "bytes=10-");
    ASSERT_EQ(S_OK, m_client->Download(request.Get(), &ranged, &m_response, 5000));
    EXPECT_EQ(206, Status(m_response.Get()));
    EXPECT_EQ("part:bytes=10-", ranged.Body());

    TestDownloadListener posted;
    request = Request(HttpRequestType::POST, m_server.Url("/post"));
    const std::string body = "<password>pw</password>";
    request->SetContent(reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
    m_response.Reset();
    ASSERT_EQ(S_OK, m_client->Download(request.Get(), &posted, &m_response, 5000));
    EXPECT_EQ("posted:" + body, posted.Body());
}

// The body of an error answer must never reach the caller's file.
TEST_F(HttpDownloadTest, ErrorAnswerBodyNeverReachesTheListener)
{
    m_server.Handle("/boom", [](const HttpTestRequest&, HttpTestConnection& c) {
        c.Respond(500, "Internal Server Error", std::string(20000, 'E'));
    });
    m_server.Handle("/gone", [](const HttpTestRequest&, HttpTestConnection& c) {
        c.Respond(404, "Not Found", "<html>not here</html>");
    });
    m_server.Handle("/busy", [](const HttpTestRequest&, HttpTestConnection& c) {
        c.Respond(503, "Service Unavailable", "try later");
    });
    m_server.Handle("/forbidden", [](const HttpTestRequest&, HttpTestConnection& c) {
        c.Respond(401, "Unauthorized", "login first", "WWW-Authenticate: Basic realm=\"zephrant\"\r\n");
    });

    struct Case
    {
        const char* path;
        HRESULT expected;
        int status;
    } cases[] = {
        {"/boom", AFW_NETWORK_E_INTERNAL_SERVER_ERROR, 500},
        {"/gone", AFW_NETWORK_E_CONTENT_NOT_FOUND, 404},
        {"/busy", AFW_NETWORK_E_SERVICE_UNAVAILABLE, 503},
        {"/forbidden", AFW_NETWORK_E_AUTHENTICATION_REQUIRED, 401},
    };
    for (const Case& c : cases)
    {
        TestDownloadListener listener;
        EXPECT_EQ(c.expected, Download(m_server.Url(c.path), listener)) << c.path;
        EXPECT_EQ(c.status, Status(m_response.Get())) << c.path;
        EXPECT_EQ(0, listener.DataCalls()) << c.path;
        EXPECT_TRUE(listener.Progress().empty()) << c.path;
    }
}

TEST_F(HttpDownloadTest, ListenerAnswerStopsTheTransfer)
{
    // Half a minute of data unless the listener stops it.
    m_server.Handle("/long", Streaming(600, 50ms, "chunk"));

    struct Case
    {
        HRESULT answer;
        HRESULT expected;
    } cases[] = {
        {S_FALSE, S_FALSE},
        {E_FAIL, AFW_NETWORK_E_OPERATION_CANCELED},
        {2, AFW_NETWORK_E_OPERATION_CANCELED},
    };
    for (const Case& c : cases)
    {
        TestDownloadListener listener;
        listener.answer = [&](int, unsigned long long) { return c.answer; };
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.expected, Download(m_server.Url("/long"), listener)) << c.answer;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 15000ms) << c.answer;
        EXPECT_EQ(1, listener.DataCalls()) << c.answer;
    }
}

TEST_F(HttpDownloadTest, InactivityEndsTheDownloadButSteadyDataKeepsItAlive)
{
    m_server.Handle("/stall", Stalling("first"));
    m_server.Handle("/steady", Streaming(50, 100ms, "tick"));

    // The server would send the rest only after the client has gone.
    TestDownloadListener stalled;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(AFW_NETWORK_E_REQUEST_TIMEOUT, Download(m_server.Url("/stall"), stalled, 300));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30000ms);
    EXPECT_EQ("first", stalled.Body());

    // A negative time-out is a limit too, already passed: it never waits for ever.
    TestDownloadListener negative;
    const auto negativeStart = std::chrono::steady_clock::now();
    EXPECT_EQ(AFW_NETWORK_E_REQUEST_TIMEOUT, Download(m_server.Url("/stall"), negative, -1));
    EXPECT_LT(std::chrono::steady_clock::now() - negativeStart, 30000ms);

    // Five seconds in all, never more than 100 ms without data: a limit of two
    // seconds leaves room for the pauses of a busy machine.
    TestDownloadListener steady;
    EXPECT_EQ(S_OK, Download(m_server.Url("/steady"), steady, 2000));
    EXPECT_EQ(200u, steady.Body().size());
}

TEST_F(HttpDownloadTest, AbortStopsARunningDownload)
{
    m_server.Handle("/long", Streaming(40, 50ms, "chunk"));

    // From another thread, with the id the listener was given.
    TestDownloadListener listener;
    std::atomic<unsigned long long> id{0};
    listener.answer = [&](int, unsigned long long requestId) {
        id = requestId;
        return S_OK;
    };
    std::thread aborter([&]() {
        while (id == 0)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(S_OK, m_client->AbortRequest(id));
    });
    EXPECT_EQ(AFW_NETWORK_E_OPERATION_CANCELED, Download(m_server.Url("/long"), listener));
    aborter.join();
    EXPECT_LT(listener.Body().size(), 200u);

    // From inside the listener, as the cloud client's downloader suspends.
    TestDownloadListener suspending;
    suspending.answer = [&](int call, unsigned long long requestId) {
        if (call == 2)
            m_client->AbortRequest(requestId);
        return S_OK;
    };
    EXPECT_EQ(AFW_NETWORK_E_OPERATION_CANCELED, Download(m_server.Url("/long"), suspending));
    EXPECT_LT(suspending.Body().size(), 200u);

    // An id that is not running.
    EXPECT_EQ(S_OK, m_client->AbortRequest(12345));
}

// The optional control of a listener: it judges the head before the body,
// holds the server back while it takes no data, and stops a silent transfer.
TEST_F(HttpDownloadTest, ListenerControlSeesTheHeadHoldsTheServerBackAndStops)
{
    m_server.Handle("/part", [](const HttpTestRequest&, HttpTestConnection& c) {
        c.Respond(206, "Partial Content", "body", "Content-Range: bytes 4-7/8\r\n");
    });
    ControlledDownloadListener head;
    ASSERT_EQ(S_OK, Download(m_server.Url("/part"), head));
    EXPECT_EQ(206, head.headStatus);
    EXPECT_EQ("bytes 4-7/8", head.Header("Content-Range"));
    EXPECT_EQ("body", head.Body());
    EXPECT_EQ("identity", m_server.Requests().back().Header("Accept-Encoding")) << "a file is fetched unencoded";
    ControlledDownloadListener refusing;
    refusing.headAnswer = E_FAIL;
    EXPECT_EQ(AFW_NETWORK_E_OPERATION_CANCELED, Download(m_server.Url("/part"), refusing));
    EXPECT_EQ("", refusing.Body());

    // Held back longer than the inactivity limit: the server waits, nothing times out.
    const std::string piece(64 * 1024, 'x');
    const int pieces = 512;
    std::atomic<long long> sent{0};
    m_server.Handle("/big", [&](const HttpTestRequest&, HttpTestConnection& c) {
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(piece.size() * pieces) + "\r\n\r\n");
        for (int i = 0; i < pieces && c.Send(piece); ++i)
            sent += static_cast<long long>(piece.size());
    });
    ControlledDownloadListener holding;
    holding.ready = false;
    HRESULT held = E_FAIL;
    // The limit leaves room for a busy machine's pauses once the data flows again.
    std::thread download([&]() { held = Download(m_server.Url("/big"), holding, 1500); });
    const auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i)
            std::this_thread::sleep_for(10ms);
        return done();
    };
    ASSERT_TRUE(waitFor([&]() { return sent > 1024 * 1024; }));
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(0, holding.DataCalls());
    EXPECT_LT(sent.load(), static_cast<long long>(piece.size()) * pieces / 2) << "the server was not held back";
    holding.ready = true;
    download.join();
    EXPECT_EQ(S_OK, held);
    EXPECT_EQ(piece.size() * pieces, holding.Body().size());
    EXPECT_LE(holding.LargestPiece(), 256 * 1024) << "what came in while held back is handed over in pieces";

    // A listener that is ready now and then, as one whose writer is behind:
    // whatever Qt takes in meanwhile reaches it in pieces of the read buffer.
    ControlledDownloadListener flapping;
    std::atomic<bool> flapped{false};
    std::thread flap([&]() {
        while (!flapped)
        {
            flapping.ready = !flapping.ready;
            std::this_thread::sleep_for(flapping.ready ? 1ms : 20ms);
        }
    });
    EXPECT_EQ(S_OK, Download(m_server.Url("/big"), flapping, 10000));
    flapped = true;
    flap.join();
    EXPECT_EQ(piece.size() * pieces, flapping.Body().size());
    EXPECT_LE(flapping.LargestPiece(), 256 * 1024);

    // A stop request ends a transfer that receives nothing, long before its limit.
    m_server.Handle("/silent", Stalling("first"));
    ControlledDownloadListener stopping;
    stopping.answer = [&](int, unsigned long long) {
        stopping.stop = true;
        return S_OK;
    };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(S_FALSE, Download(m_server.Url("/silent"), stopping, 60000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20000ms);
    EXPECT_EQ("first", stopping.Body());
}

// A redirect to another origin (another host, or another port of the same
// host) takes nothing of the account along: no cookie the service set, no
// credentials, none of the program's own headers. What names the bytes asked
// for (Range, If-Range) goes on. Within the origin a redirect keeps them all.
TEST_F(HttpDownloadTest, NothingOfTheAccountFollowsARedirectToAnotherOrigin)
{
    HttpTestServer otherHost("127.0.0.2");
    HttpTestServer otherPort;
    SetCredential("demo", "demo-password", m_server.Origin() + "/");
    m_server.Handle("/login", [](const HttpTestRequest&, HttpTestConnection& c) {
        c.Respond(200, "OK", "welcome", "Set-Cookie: session=s3cret; Path=/\r\n");
    });
    ComPtr<IHttpResponse> login;
    ASSERT_EQ(S_OK, Get(m_server.Url("/login"), login));

    // The other origins set a cookie of their own.
    const auto file = [](bool sameOrigin) {
        return [sameOrigin](const HttpTestRequest&, HttpTestConnection& c) {
            c.Respond(200, "OK", "the file", sameOrigin ? "" : "Set-Cookie: foreign=1; Path=/\r\n");
        };
    };
    const struct
    {
        const char* name;
        HttpTestServer& target;
        bool sameOrigin;
    } cases[] = {{"another host", otherHost, false}, {"another port", otherPort, false},
                 {"the same origin", m_server, true}};
    int index = 0;
    for (const auto& c : cases)
    {
        for (const bool download : {true, false})
        {
            SCOPED_TRACE(std::string(c.name) + (download ? ", download" : ", plain request"));
            const std::string path = "/file" + std::to_string(++index);
            c.target.Handle(path, file(c.sameOrigin));
            m_server.Handle("/go" + path, [&c, path](const HttpTestRequest&, HttpTestConnection& connection) {
                connection.Respond(302, "Found", "", "Location: " + c.target.Url(path) + "\r\n");
            });
            ComPtr<IHttpRequest> request = Request(HttpRequestType::GET, m_server.Url("/go" + path));
            request->AddHeader("ignoreTraffic", "true");
            request->AddHeader("Range", "bytes=0-");
            request->AddHeader("If-Range", "\"v1\"");
            TestDownloadListener listener;
            m_response.Reset();
            ASSERT_EQ(S_OK, download ? m_client->Download(request.Get(), &listener, &m_response, 5000)
                                     : m_client->SendRequest(request.Get(), &m_response, 5000));
            EXPECT_EQ(download ? "the file" : Content(m_response.Get()), "the file");

            HttpTestRequest received;
            for (const auto& r : c.target.Requests())
                if (r.Path() == path)
                    received = r;
            ASSERT_EQ(received.Path(), path);
            EXPECT_EQ(received.Header("Cookie"), c.sameOrigin ? "session=s3cret" : "");
            EXPECT_EQ(received.Header("ignoreTraffic"), c.sameOrigin ? "true" : "");
            EXPECT_FALSE(received.HasHeader("Authorization"));
            EXPECT_EQ(received.Header("Range"), "bytes=0-");
            EXPECT_EQ(received.Header("If-Range"), "\"v1\"");
        }
    }
    // What another origin answered is not kept for the service either.
    ComPtr<IHttpResponse> again;
    ASSERT_EQ(S_OK, Get(m_server.Url("/login"), again));
    EXPECT_EQ(m_server.Requests().back().Header("Cookie"), "session=s3cret");
}

// A redirect is followed only to http and https: a server never makes the
// client open a file of this machine, log in to an FTP server or take a data:
// address for the answer. The refusal is the request's outcome, and the
// answer's reason phrase says why.
TEST_F(HttpDownloadTest, RedirectsGoOnlyToHttpAndHttps)
{
    char secretPath[] = "/tmp/redirect-secret-XXXXXX";
    const int fd = ::mkstemp(secretPath);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(6, ::write(fd, "secret", 6));
    ::close(fd);
    HttpTestServer ftp;
    const std::string ftpUrl = "ftp://127.0.0.1:" + std::to_string(ftp.Port()) + "/x";
    const struct
    {
        std::string location;
        const char* scheme;
    } cases[] = {
        {std::string("file://") + secretPath, "file"},
        {std::string("FILE://") + secretPath, "file"},
        {ftpUrl, "ftp"},
        {"data:text/plain,secret", "data"},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        for (const bool download : {true, false})
        {
            SCOPED_TRACE(c.location + (download ? ", download" : ", plain request"));
            const std::string path = "/away" + std::to_string(++index);
            m_server.Handle(path, [&c](const HttpTestRequest&, HttpTestConnection& connection) {
                connection.Respond(302, "Found", "", "Location: " + c.location + "\r\n");
            });
            TestDownloadListener listener;
            m_response.Reset();
            const ComPtr<IHttpRequest> request = Request(HttpRequestType::GET, m_server.Url(path));
            EXPECT_EQ(AFW_NETWORK_E_PROTOCOL_UNKNOWN, download
                                                          ? m_client->Download(request.Get(), &listener, &m_response, 5000)
                                                          : m_client->SendRequest(request.Get(), &m_response, 5000));
            EXPECT_EQ("", download ? listener.Body() : Content(m_response.Get()));
            EXPECT_EQ(302, Status(m_response.Get()));
            EXPECT_EQ(Reason(m_response.Get()),
                      std::string("Redirect refused, only http and https are followed : Scheme=") + c.scheme);
        }
    }
    EXPECT_EQ(0, ftp.ConnectionCount()) << "the client went to the FTP server";
    ::unlink(secretPath);
}

} // namespace
