/*
 * Runs the HTTP client against real loopback servers and checks what the caller gets back as well
 * as what the server received. A test registers handlers by path, sends through the fixture's
 * client, then compares result code, response, listener data or the server's request log. Handlers
 * run on the server's threads while the test waits in a call, so slow, silent or broken servers
 * are played by sleeping, never answering or closing. Connection numbers and client ports from the
 * request log make visible what the interface doesn't show: when the client replaces its network
 * manager, and how its sockets are set up.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <QByteArray>

#include "HttpClientFixture.h"
#include "HttpTestListeners.h"

using namespace appfw::net;
using namespace std::chrono_literals;

namespace {

// Answers nothing until the client has given up (or a minute has passed), so
// that a request to it times out however slow the machine is.
void AnswerNever(const HttpTestRequest&, HttpTestConnection& c)
{
    char byte;
    // Peeking without waiting tells three states apart: -1 with EAGAIN means the connection is
    // open and quiet, so the loop goes on; 0 means the client closed it; a byte or another error
    // also ends the wait. The peeked byte stays in the socket. The limit is 3000 rounds of 20 ms,
    // 60 seconds.
    for (int i = 0; i < 3000 && ::recv(c.Fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN; ++i)
        std::this_thread::sleep_for(20ms);
}

// Whether this process's end of the TCP connection from localPort sends small
// writes at once (Nagle's algorithm off); false when no such socket is open.
bool SendsWithoutDelay(int localPort)
{
    bool noDelay = false;
    if (DIR* dir = ::opendir("/proc/self/fd"))
    {
        // Client and test server share this process, so both ends of a connection are listed here.
        // Only the client's end has localPort as its local port; the server's end has the server's
        // port there and is passed over.
        while (const dirent* entry = ::readdir(dir))
        {
            const int fd = std::atoi(entry->d_name);
            sockaddr_in local = {};
            socklen_t length = sizeof(local);
            // The dot entries are ruled out first, since atoi turns them into 0, a real
            // descriptor. getsockname then fails for whatever is not a socket, such as plain files
            // and the open directory itself.
            if (entry->d_name[0] == '.' || ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
                local.sin_family != AF_INET || ntohs(local.sin_port) != localPort)
                continue;
            int value = 0;
            // getsockname has overwritten length with the address size, so it must be set again
            // for the int option.
            length = sizeof(value);
            noDelay = ::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, &length) == 0 && value != 0;
        }
        ::closedir(dir);
    }
    return noDelay;
}

using HttpClientTest = HttpClientFixture;

// Follows a body from the server to the caller for the success codes 200, 201 and 204. All three
// return S_OK; they differ in whether Content finds anything.
TEST_F(HttpClientTest, StatusTwoHundredKeepsTheBodyAndNoContentGivesAnEmptyOne)
{
    m_server.Handle("/ok", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "hello body"); });
    m_server.Handle("/none", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(204, "No Content", ""); });
    m_server.Handle("/made", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(201, "Created", "x"); });
    // Every byte value, over some megabytes: the body is kept byte for byte.
    std::string binary(3 * 1024 * 1024 + 17, '\0');
    // Since 7 is odd, any 256 bytes in a row within a block hold every value once. The i / 4096
    // term shifts the pattern by one per block: byte 0 is 0, but byte 4096 is (28672 + 1) & 0xFF =
    // 1. A lost, repeated or swapped block therefore shows up in the comparison.
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
    m_server.Handle("/binary", [binary](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", binary); });

    ComPtr<IHttpResponse> response;
    ASSERT_EQ(S_OK, Get(m_server.Url("/ok"), response));
    EXPECT_EQ(200, Status(response.Get()));
    EXPECT_EQ("OK", Reason(response.Get()));
    EXPECT_EQ("hello body", Content(response.Get()));

    ASSERT_EQ(S_OK, Get(m_server.Url("/binary"), response));
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
    EXPECT_TRUE(Content(response.Get()) == binary);
    // Taken over, the same bytes leave the response, which keeps none.
    unsigned char* pTaken = nullptr;
    int length = 0;
    ASSERT_EQ(S_OK, response->TakeContent(&pTaken, &length));
    ASSERT_EQ(binary.size(), static_cast<size_t>(length));
    EXPECT_EQ(0, std::memcmp(pTaken, binary.data(), binary.size()));
    // The buffer belongs to the caller after TakeContent and is given back with free, not delete.
    std::free(pTaken);
    EXPECT_EQ("", Content(response.Get()));

    ASSERT_EQ(S_OK, Get(m_server.Url("/none"), response));
    EXPECT_EQ(204, Status(response.Get()));
    EXPECT_EQ("", Content(response.Get()));

    // Only a 200 answer keeps its body.
    ASSERT_EQ(S_OK, Get(m_server.Url("/made"), response));
    EXPECT_EQ(201, Status(response.Get()));
    EXPECT_EQ("", Content(response.Get()));
}

// A failed call still fills in the response, so callers can log status and reason. HTTP errors
// keep the server's status, while a failure without an HTTP answer leaves the status at 0.
TEST_F(HttpClientTest, FailedRequestsReportTheirCodeAndStillHandOutAResponse)
{
    m_server.Handle("/missing", [](const HttpTestRequest&, HttpTestConnection& c) {
        c.Respond(404, "Not Found", "no such thing");
    });
    m_server.Handle("/broken", [](const HttpTestRequest&, HttpTestConnection& c) {
        c.Respond(500, "Internal Server Error", "oops");
    });
    // The text has no status line, so no particular code is expected, just a failure and a
    // response object.
    m_server.Handle("/garbage", [](const HttpTestRequest&, HttpTestConnection& c) {
        c.Send("this is not HTTP at all\r\n\r\n");
        c.Close();
    });

    ComPtr<IHttpResponse> response;
    EXPECT_EQ(AFW_NETWORK_E_CONTENT_NOT_FOUND, Get(m_server.Url("/missing"), response));
    ASSERT_NE(nullptr, response.Get());
    EXPECT_EQ(404, Status(response.Get()));
    EXPECT_EQ("Not Found", Reason(response.Get()));
    EXPECT_EQ("", Content(response.Get()));

    EXPECT_EQ(AFW_NETWORK_E_INTERNAL_SERVER_ERROR, Get(m_server.Url("/broken"), response));
    EXPECT_EQ(500, Status(response.Get()));

    EXPECT_TRUE(FAILED(Get(m_server.Url("/garbage"), response)));
    ASSERT_NE(nullptr, response.Get());

    // A port that refuses connections is found by starting a server, noting its port and letting
    // the scope end it. The port was free a moment ago, so nothing is expected to listen there.
    int closedPort;
    {
        HttpTestServer gone;
        closedPort = gone.Port();
    }
    EXPECT_EQ(AFW_NETWORK_E_CONNECTION_REFUSED,
              Get("http://127.0.0.1:" + std::to_string(closedPort) + "/", response));
    ASSERT_NE(nullptr, response.Get());
    EXPECT_EQ(0, Status(response.Get()));
}

// A failure below HTTP has no reason phrase of the server's: the reason is
// the one Qt gives, so that a log names what went wrong.
TEST_F(HttpClientTest, TransportFailuresCarryQtsReason)
{
    // The handler runs once the request has been read, so the connection ends after the request
    // and before any byte of an answer.
    m_server.Handle("/hangup", [](const HttpTestRequest&, HttpTestConnection& c) { c.Close(); });
    int closedPort;
    {
        HttpTestServer gone;
        closedPort = gone.Port();
    }

    // Each case pairs a URL with its result code and a word that the reason must contain. Matching
    // a word rather than the full sentence leaves room for the rest of Qt's text, such as a host
    // name. Names under .invalid are reserved and never resolve.
    struct Case
    {
        std::string url;
        HRESULT expected;
        const char* reason;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", AFW_NETWORK_E_CONNECTION_REFUSED, "refused"},
        {"http://no-such-host.invalid/", AFW_NETWORK_E_HOST_NOT_FOUND, "not found"},
        {m_server.Url("/hangup"), AFW_NETWORK_E_REMOTE_HOST_CLOSED, "closed"},
    };
    for (const Case& c : cases)
    {
        ComPtr<IHttpResponse> response;
        EXPECT_EQ(c.expected, Get(c.url, response)) << c.url;
        ASSERT_NE(nullptr, response.Get()) << c.url;
        const std::string reason = Reason(response.Get());
        EXPECT_FALSE(reason.empty()) << c.url;
        EXPECT_NE(std::string::npos, reason.find(c.reason)) << c.url << " : " << reason;
    }
}

// Sends the same headers, parameters and body with all four methods, then checks the server's log,
// where requests stand in the order they were sent.
TEST_F(HttpClientTest, RequestCarriesMethodBodyHeadersAndEncodedQuery)
{
    m_server.HandleOthers([](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", ""); });

    const std::string body = "a=1&b=2";
    struct Case
    {
        HttpRequestType type;
        const char* method;
        // Content is set on every request below, but only POST and PUT may pass it on; for GET and
        // DELETE it must be dropped.
        bool hasBody;
    } cases[] = {
        {HttpRequestType::GET, "GET", false},
        {HttpRequestType::POST, "POST", true},
        {HttpRequestType::PUT, "PUT", true},
        {HttpRequestType::DELETE, "DELETE", false},
    };
    for (const Case& c : cases)
    {
        ComPtr<IHttpRequest> request = Request(c.type, m_server.Url("/rest/shots/atom"));
        request->AddHeader("ignoreTraffic", "true");
        request->AddHeader("Content-Type", "application/x-www-form-urlencoded; charset=UTF-8");
        request->AddQueryParam("page", "2");
        // The value holds the characters that would break a query if sent raw: & would start a new
        // parameter, # would end the query, and + could be read as a space.
        request->AddQueryParam("filter", "a&b=c #1+2");
        request->SetContent(reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
        ComPtr<IHttpResponse> response;
        ASSERT_EQ(S_OK, Send(request.Get(), response)) << c.method;
    }

    const std::vector<HttpTestRequest> seen = m_server.Requests();
    ASSERT_EQ(4u, seen.size());
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ(cases[i].method, seen[i].method);
        // Parameters keep the order they were added in, and only the separators between them stay
        // raw. In the value, & becomes %26, = becomes %3D, the space %20, # becomes %23 and +
        // becomes %2B.
        EXPECT_EQ("/rest/shots/atom?page=2&filter=a%26b%3Dc%20%231%2B2", seen[i].target);
        EXPECT_EQ("true", seen[i].Header("ignoreTraffic"));
        EXPECT_EQ(cases[i].hasBody ? body : "", seen[i].body);
        // No credential was set on this client, so none may be sent.
        EXPECT_FALSE(seen[i].HasHeader("Authorization"));
    }
}

// Qt writes a request's head and body apart. With Nagle's algorithm on, a small
// body then waits for the server's acknowledgement of the head, which a server
// delays by some 40 ms, on every kept-alive connection: each connection that
// carries a body must send it at once.
TEST_F(HttpClientTest, ConnectionsThatCarryABodySendItWithoutWaitingForTheServer)
{
    m_server.HandleOthers([](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "done"); });
    // An array literal includes its terminating zero, hence the sizeof(report) - 1 wherever it is
    // sent.
    const unsigned char report[] = "size=4096&type=TYPE_API_PROXY_DOWNLOAD";

    ComPtr<IHttpResponse> response;
    ASSERT_EQ(S_OK, Get(m_server.Url("/rest/shots/atom"), response)) << "opens a connection to keep alive";
    // The body requests follow a GET that has already opened a connection, so the rule is tested
    // on connections first used without a body as well as on new ones.
    for (const HttpRequestType type : {HttpRequestType::POST, HttpRequestType::PUT, HttpRequestType::POST})
    {
        ComPtr<IHttpRequest> request = Request(type, m_server.Url("/rest/trafficreport"));
        request->AddHeader("Content-Type", "application/x-www-form-urlencoded");
        request->SetContent(report, sizeof(report) - 1);
        ASSERT_EQ(S_OK, Send(request.Get(), response));
    }
    // Download is a separate entry point from SendRequest, so a body sent that way gets its own
    // check.
    ComPtr<IHttpRequest> post = Request(HttpRequestType::POST, m_server.Url("/file"));
    post->AddHeader("Content-Type", "application/x-www-form-urlencoded");
    post->SetContent(report, sizeof(report) - 1);
    TestDownloadListener listener;
    response.Reset();
    ASSERT_EQ(S_OK, m_client->Download(post.Get(), &listener, &response, 5000));

    int bodies = 0;
    for (const HttpTestRequest& request : m_server.Requests())
    {
        if (request.body.empty())
            continue;
        ++bodies;
        // The socket is looked up after the requests have ended, which works because the
        // connections are kept alive. A closed one would not be found and would count as a
        // failure.
        EXPECT_TRUE(SendsWithoutDelay(request.clientPort)) << request.method << " on connection " << request.connection;
    }
    // Three sends and one download carry a body; the first GET is skipped. Without this count, the
    // loop would also pass if no body had reached the server.
    EXPECT_EQ(4, bodies);
}

// The wait limit counts the server's silence, not the whole answer: a late answer
// and a body that trickles in for longer than a second both arrive; a server that
// never answers is still given up, with the client's own time-out code.
TEST_F(HttpClientTest, LiveAnswersCompleteHoweverSlowAndASilentServerIsGivenUp)
{
    const std::string large(4 * 1024 * 1024, 'z');
    m_server.Handle("/late", [](const HttpTestRequest&, HttpTestConnection& c) {
        std::this_thread::sleep_for(1500ms);
        c.Respond(200, "OK", "late answer");
    });
    // A copy: the handler's thread is ordered before the server's end, not before this body's.
    m_server.Handle("/trickle", [large](const HttpTestRequest&, HttpTestConnection& c) {
        // The head goes out first with the full length, so the client knows that more is to come
        // during the pauses.
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(large.size()) + "\r\n\r\n");
        // 4194304 / 16 is 262144 bytes, with no remainder. Sixteen pieces with 100 ms before each
        // make the body take at least 1.6 seconds, though no single pause is long.
        const size_t piece = large.size() / 16;
        for (size_t at = 0; at < large.size(); at += piece)
        {
            std::this_thread::sleep_for(100ms);
            c.Send(large.substr(at, piece));
        }
    });
    m_server.Handle("/silent", AnswerNever);

    const struct
    {
        const char* path;
        int timeout;
        // A reference avoids copying the large body. The strings made from "late answer" are bound
        // in the braces of the array's initializer and so live as long as the array.
        const std::string& body;
    } live[] = {{"/late", 0, "late answer"}, {"/late", 10000, "late answer"}, {"/trickle", 0, large}};
    for (const auto& c : live)
    {
        SCOPED_TRACE(std::string(c.path) + " with a time-out of " + std::to_string(c.timeout));
        ComPtr<IHttpResponse> response;
        ASSERT_EQ(S_OK, Get(m_server.Url(c.path), response, c.timeout));
        EXPECT_EQ(200, Status(response.Get()));
        EXPECT_TRUE(Content(response.Get()) == c.body);
    }

    // A time-out of 0 does not mean waiting forever: the client then applies a limit of its own,
    // which must let the 1.5 second answer above through and still end this wait.
    for (const int timeout : {0, 300})
    {
        SCOPED_TRACE("silent server, time-out " + std::to_string(timeout));
        ComPtr<IHttpResponse> response;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(AFW_NETWORK_E_REQUEST_TIMEOUT, Get(m_server.Url("/silent"), response, timeout));
        // The bound lies below the 60 seconds after which AnswerNever returns, so the client must
        // have ended the wait itself.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 50s) << "a dead connection is given up";
        ASSERT_NE(nullptr, response.Get());
        EXPECT_EQ("", Content(response.Get()));
    }
}

// A manager keeps its idle keep-alive connections: a second server shows whether a
// request went through the same manager (same connection) or a new one.
TEST_F(HttpClientTest, ManagerIsReusedUntilSettingsChangeOrARequestTimesOut)
{
    HttpTestServer other;
    other.Handle("/quick", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "quick"); });
    m_server.Handle("/slow", AnswerNever);
    // Reads the connection number of the newest request in the second server's log. Equal numbers
    // for two requests mean that the kept-alive connection, and with it the manager, was used
    // again.
    const auto connectionOfLastRequest = [&other]() { return other.Requests().back().connection; };

    ComPtr<IHttpResponse> response;
    ASSERT_EQ(S_OK, Get(other.Url("/quick"), response));
    const int first = connectionOfLastRequest();
    // The same request twice with nothing changed is the baseline; without reuse here, the
    // differences below would prove nothing.
    ASSERT_EQ(S_OK, Get(other.Url("/quick"), response));
    EXPECT_EQ(first, connectionOfLastRequest()) << "unchanged settings reuse the manager";

    SetCredential("user", "password-1", other.Origin());
    ASSERT_EQ(S_OK, Get(other.Url("/quick"), response));
    const int afterCredential = connectionOfLastRequest();
    EXPECT_NE(first, afterCredential) << "a new credential builds a new manager";
    // The new manager must be kept in turn: a credential that is set but unchanged must not cause
    // a rebuild for each request.
    ASSERT_EQ(S_OK, Get(other.Url("/quick"), response));
    EXPECT_EQ(afterCredential, connectionOfLastRequest());

    ComPtr<INetworkCredential> credential;
    ASSERT_EQ(S_OK, m_client->GetCredential(&credential));
    // The setter is called on the object that the client handed out, and nothing is passed back to
    // the client. The next request has to notice the change by itself.
    credential->SetPassword("password-2");
    ASSERT_EQ(S_OK, Get(other.Url("/quick"), response));
    const int afterPassword = connectionOfLastRequest();
    EXPECT_NE(afterCredential, afterPassword) << "a changed password builds a new manager";

    // The time-out happens on a different server, so the connection to the second one is still
    // good. If the next request opens a new connection there, the whole manager was replaced and
    // not just the failed connection.
    EXPECT_EQ(AFW_NETWORK_E_REQUEST_TIMEOUT, Get(m_server.Url("/slow"), response, 200));
    ASSERT_EQ(S_OK, Get(other.Url("/quick"), response));
    EXPECT_NE(afterPassword, connectionOfLastRequest()) << "a time-out builds a new manager";
}

// After a time-out the client wants a new manager, but must not take the old one from a running
// download. Until that download ends, new requests are turned away with a code of their own.
TEST_F(HttpClientTest, RebuildWaitsWhileOtherRequestsAreRegistered)
{
    m_server.Handle("/slow", AnswerNever);
    // The download runs until the test lets it end.
    std::atomic<bool> release{false};
    m_server.Handle("/stream", [&release](const HttpTestRequest&, HttpTestConnection& c) {
        // The promised length is 20, but only one byte follows. The listener gets its first data
        // while the download stays unfinished until the other 19 bytes are sent.
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\nx");
        // The flag normally ends the wait. The limit of 6000 rounds of 10 ms, 60 seconds, keeps
        // the server thread from hanging if the test never sets it, and the download's time-out of
        // 120000 ms is longer still.
        for (int i = 0; i < 6000 && !release; ++i)
            std::this_thread::sleep_for(10ms);
        c.Send(std::string(19, 'x'));
    });
    m_server.Handle("/ok", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "fine"); });

    TestDownloadListener listener;
    HRESULT downloadResult = E_FAIL;
    std::thread download([&]() {
        ComPtr<IHttpResponse> response;
        downloadResult = m_client->Download(Request(HttpRequestType::GET, m_server.Url("/stream")).Get(), &listener,
                                            &response, 120000);
    });
    // The first data proves that the download is registered and running. Without this wait, the
    // time-out below could come first and the rebuild would find nothing to wait for.
    while (listener.DataCalls() == 0)
        std::this_thread::sleep_for(10ms);

    ComPtr<IHttpResponse> response;
    // This makes the rebuild due; the next request is the one that runs into the pending download.
    EXPECT_EQ(AFW_NETWORK_E_REQUEST_TIMEOUT, Get(m_server.Url("/slow"), response, 200));
    EXPECT_EQ(AFW_NETWORK_E_REQUESTS_PENDING, Get(m_server.Url("/ok"), response));
    release = true;
    // Joining before downloadResult is read also orders the other thread's write before that read.
    download.join();
    EXPECT_EQ(S_OK, downloadResult);
    EXPECT_EQ(std::string(20, 'x'), listener.Body());

    // With the download finished nothing is registered any more, so the same request now gets
    // through.
    ASSERT_EQ(S_OK, Get(m_server.Url("/ok"), response));
    EXPECT_EQ("fine", Content(response.Get()));
}

// Downloads, plain requests and uploads draw their ids from one counter per client, which starts
// at 1 here because the fixture's client is new.
TEST_F(HttpClientTest, RequestIdsCountAcrossRequestKinds)
{
    m_server.Handle("/file", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "data"); });
    m_server.Handle("/upload", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(201, "Created", ""); });

    // Upload takes its content from a path, so a small real file is needed; it is removed at the
    // end.
    const std::string path = ::testing::TempDir() + "ids.mp4";
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("movie", file);
    std::fclose(file);

    TestDownloadListener listener;
    ComPtr<IHttpResponse> response;
    ASSERT_EQ(S_OK, m_client->Download(Request(HttpRequestType::GET, m_server.Url("/file")).Get(), &listener,
                                       &response, 5000));
    response.Reset();
    ASSERT_EQ(S_OK, Get(m_server.Url("/file"), response));
    ComPtr<IHttpRequest> upload = Request(HttpRequestType::POST, m_server.Url("/upload"));
    upload->AddFile(path.c_str());
    TestUploadListener uploadListener;
    response.Reset();
    ASSERT_EQ(S_OK, m_client->Upload(upload.Get(), &uploadListener, &response));
    response.Reset();
    ASSERT_EQ(S_OK, m_client->Download(Request(HttpRequestType::GET, m_server.Url("/file")).Get(), &listener,
                                       &response, 5000));

    // The calls are download 1, plain request 2, upload 3 and download 4. The download listener is
    // shared by the first and last call and sees only those two ids, so the gap shows that the
    // other kinds counted too.
    EXPECT_EQ((std::vector<unsigned long long>{1, 4}), listener.RequestIds());
    std::remove(path.c_str());
}

// Unlike a time-out, a settings change does not make new requests wait for running ones: the new
// request succeeds at once and the download still gets all its bytes.
TEST_F(HttpClientTest, ChangingSettingsKeepsARunningDownloadAlive)
{
    m_server.Handle("/stream", [](const HttpTestRequest&, HttpTestConnection& c) {
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n");
        // Ten single bytes, each after 100 ms, keep the download busy for about a second, long
        // enough for the settings to change in the middle.
        for (int i = 0; i < 10; ++i)
        {
            std::this_thread::sleep_for(100ms);
            c.Send("y");
        }
    });
    m_server.Handle("/ok", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "fine"); });

    TestDownloadListener listener;
    HRESULT downloadResult = E_FAIL;
    std::thread download([&]() {
        ComPtr<IHttpResponse> response;
        downloadResult = m_client->Download(Request(HttpRequestType::GET, m_server.Url("/stream")).Get(), &listener,
                                            &response, 5000);
    });
    while (listener.DataCalls() == 0)
        std::this_thread::sleep_for(10ms);

    // New settings replace the manager while the download still runs on the old one.
    SetCredential("bob", "changed", m_server.Origin());
    ComPtr<IHttpResponse> response;
    // The answer must be S_OK and not the pending code, although the download is still registered
    // with the client.
    EXPECT_EQ(S_OK, Get(m_server.Url("/ok"), response));
    download.join();
    EXPECT_EQ(S_OK, downloadResult);
    EXPECT_EQ(std::string(10, 'y'), listener.Body());
}

// Four threads send through one client at the same time, and each must get the answer to its own
// request.
TEST_F(HttpClientTest, SeveralThreadsShareOneClient)
{
    m_server.HandleOthers([](const HttpTestRequest& request, HttpTestConnection& c) {
        c.Respond(200, "OK", "answer to " + request.Path());
    });
    std::atomic<int> correct{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        // The thread number is captured by value, because the loop goes on changing t while the
        // threads run.
        threads.emplace_back([&, t]() {
            for (int i = 0; i < 10; ++i)
            {
                // Each path is used once, and the server repeats it in the body: thread 2 in round
                // 7 asks for /t2/7 and accepts only "answer to /t2/7". A response handed to the
                // wrong caller would therefore not be counted.
                const std::string path = "/t" + std::to_string(t) + "/" + std::to_string(i);
                ComPtr<IHttpRequest> request;
                m_client->CreateRequest(HttpRequestType::GET, &request);
                request->SetURL(m_server.Url(path).c_str());
                ComPtr<IHttpResponse> response;
                if (m_client->SendRequest(request.Get(), &response, 0) == S_OK &&
                    Content(response.Get()) == "answer to " + path)
                    ++correct;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Four threads with ten requests each give 40, so one failed or mixed-up answer is enough to
    // miss it.
    EXPECT_EQ(40, correct.load());
}

// Listener callbacks run on the client's worker thread. A blocking request made there would wait
// for the very thread it is standing on, so the client has to refuse it straight away.
TEST_F(HttpClientTest, ListenerThatStartsARequestIsRefusedInsteadOfBlockingTheWorker)
{
    m_server.Handle("/file", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "data"); });
    TestDownloadListener listener;
    // Starts as S_OK so that the check for E_FAIL also fails if the listener was never called.
    HRESULT nested = S_OK;
    listener.answer = [&](int, unsigned long long) {
        ComPtr<IHttpRequest> request = Request(HttpRequestType::GET, m_server.Url("/file"));
        ComPtr<IHttpResponse> response;
        nested = m_client->SendRequest(request.Get(), &response, 0);
        // The listener still answers S_OK, so the outer download goes on; the refused inner
        // request must not harm it.
        return S_OK;
    };
    ComPtr<IHttpResponse> response;
    EXPECT_EQ(S_OK, m_client->Download(Request(HttpRequestType::GET, m_server.Url("/file")).Get(), &listener,
                                       &response, 5000));
    EXPECT_EQ(E_FAIL, nested);
    EXPECT_EQ("data", listener.Body());
}

} // namespace
