/*
 * Checks over real loopback connections where the client sends accounts, bodies and proxy
 * credentials. Handlers on small test servers ask for credentials, redirect or forward, and each
 * server records the requests it received, so tests can examine both the client's result and what
 * actually went over the wire. A second server stands for a foreign origin or for a proxy. The
 * last test holds the client's worker busy to change the account between handing a request over
 * and sending it.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>

#include <QByteArray>

#include "HttpClientFixture.h"
#include "HttpTestListeners.h"
#include "appfw/net/IHttpStopControl.h"
#include "appfw/net/IHttpStoppableClient.h"

using namespace appfw::net;

// Who receives what: the account only at the service's origin, redirects that
// keep bodies where they belong, the configured proxy.
namespace {

// Builds the header value, base64 of "user:password". Servers use it to check requests and tests
// to search the recorded ones, so both compare the same text.
std::string Basic(const std::string& user, const std::string& password)
{
    return "Basic " + QByteArray::fromStdString(user + ":" + password).toBase64().toStdString();
}

// Asks for Basic credentials until it gets these ones.
HttpTestServer::Handler Protected(const std::string& user, const std::string& password)
{
    // Copies the user and password, because the server calls the handler after this function has
    // returned.
    return [=](const HttpTestRequest& request, HttpTestConnection& c) {
        if (request.Header("Authorization") == Basic(user, password))
            c.Respond(200, "OK", "secret");
        else
            c.Respond(401, "Unauthorized", "who are you", "WWW-Authenticate: Basic realm=\"zephrant\"\r\n");
    };
}

// Reads one answer (head and Content-Length body) from a socket.
std::string ReadAnswer(int fd)
{
    std::string answer;
    char chunk[8192];
    size_t headEnd;
    // recv may deliver any part of the answer, so reading goes on until the blank line that ends
    // the head. If the connection ends first, whatever has arrived is returned.
    while ((headEnd = answer.find("\r\n\r\n")) == std::string::npos)
    {
        const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
        if (n <= 0)
            return answer;
        answer.append(chunk, static_cast<size_t>(n));
    }
    const size_t at = answer.find("Content-Length: ");
    // "Content-Length: " has 16 characters, so the number starts at at + 16. A match behind
    // headEnd belongs to the body and is ignored; without the header the body counts as empty.
    const size_t length = (at == std::string::npos || at > headEnd) ? 0 : std::stoul(answer.substr(at + 16));
    // The 4 is the blank line's "\r\n\r\n". With headEnd 40 and a length of 7, reading stops once
    // 51 bytes are there; part of the body may already have come with the head.
    while (answer.size() < headEnd + 4 + length)
    {
        const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
        if (n <= 0)
            break;
        answer.append(chunk, static_cast<size_t>(n));
    }
    return answer;
}

// Makes a test server a forward proxy for absolute-form http requests to loopback
// that demands Basic proxy credentials.
void ServeAsProxy(HttpTestServer& proxy, const std::string& user, const std::string& password)
{
    proxy.HandleOthers([=](const HttpTestRequest& request, HttpTestConnection& client) {
        // The first request usually arrives without credentials; the 407 asks for them and nothing
        // is forwarded.
        if (request.Header("Proxy-Authorization") != Basic(user, password))
        {
            client.Respond(407, "Proxy Authentication Required", "",
                           "Proxy-Authenticate: Basic realm=\"proxy\"\r\n");
            return;
        }
        const std::string prefix = "http://127.0.0.1:";
        // Refuses targets elsewhere, so the tests cannot reach beyond this machine.
        if (request.target.compare(0, prefix.size(), prefix) != 0)
        {
            client.Respond(502, "Bad Gateway", "");
            return;
        }
        // stoi stops at the first character that is no digit: "41234/via" gives 41234.
        const int port = std::stoi(request.target.substr(prefix.size()));
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        {
            ::close(fd);
            client.Respond(502, "Bad Gateway", "");
            return;
        }
        const size_t pathStart = request.target.find('/', prefix.size());
        std::string forward = request.method + " " + request.target.substr(pathStart) + " HTTP/1.1\r\n";
        // Proxy headers are meant for this hop and are dropped; the test checks that the server
        // never sees the proxy password.
        for (const auto& header : request.headers)
            if (header.first.compare(0, 6, "Proxy-") != 0)
                forward += header.first + ": " + header.second + "\r\n";
        forward += "\r\n" + request.body;
        HttpTestConnection upstream(fd);
        upstream.Send(forward);
        client.Send(ReadAnswer(fd));
        ::close(fd);
    });
}

using HttpClientTest = HttpClientFixture;

TEST_F(HttpClientTest, BasicChallengeIsAnsweredOnlyForTheServiceOrigin)
{
    HttpTestServer other;
    // Both servers accept the same account, so a password sent to the wrong one would show up as a
    // 200.
    m_server.Handle("/secret", Protected("alice", "s3cret"));
    other.Handle("/secret", Protected("alice", "s3cret"));
    // The reference is fine because the other server lives until the end of the test.
    m_server.Handle("/away", [&other](const HttpTestRequest&, HttpTestConnection& c) {
        c.Respond(302, "Found", "", "Location: " + other.Url("/secret") + "\r\n");
    });

    // The account belongs to the origin of serviceUrl, not to its path: "/api/" also covers
    // "/secret". The https row has the server's own host and port, so the scheme alone makes it
    // another origin.
    struct Case
    {
        const char* name;
        std::string serviceUrl;
        std::string password;
        std::string url;
        HRESULT expected;
    } cases[] = {
        {"service origin", m_server.Url("/api/"), "s3cret", m_server.Url("/secret"), S_OK},
        {"service origin, wrong password", m_server.Origin(), "wrong", m_server.Url("/secret"),
         AFW_NETWORK_E_AUTHENTICATION_REQUIRED},
        {"another origin", m_server.Origin(), "s3cret", other.Url("/secret"), AFW_NETWORK_E_AUTHENTICATION_REQUIRED},
        // Its 401 is no refusal of the account, which was never offered there.
        {"redirected to another origin", m_server.Origin(), "s3cret", m_server.Url("/away"),
         AFW_NETWORK_E_CONTENT_ACCESS_DENIED},
        {"no service URL", "", "s3cret", m_server.Url("/secret"), AFW_NETWORK_E_AUTHENTICATION_REQUIRED},
        {"other scheme", "https://127.0.0.1:" + std::to_string(m_server.Port()), "s3cret", m_server.Url("/secret"),
         AFW_NETWORK_E_AUTHENTICATION_REQUIRED},
    };
    for (const Case& c : cases)
    {
        // Sets the account anew for each row, since all rows share one client.
        SetCredential("alice", c.password.c_str(), c.serviceUrl);
        ComPtr<IHttpResponse> response;
        EXPECT_EQ(c.expected, Get(c.url, response)) << c.name;
        // A failed request still hands back the server's response, so the caller can read the 401.
        EXPECT_EQ(c.expected == S_OK ? 200 : 401, Status(response.Get())) << c.name;
    }

    for (const HttpTestRequest& request : other.Requests())
        EXPECT_FALSE(request.HasHeader("Authorization")) << "the password left for another origin";
    // Only the first row may send the right password to the service. The wrong password produces a
    // different header value and is not counted.
    int answered = 0;
    for (const HttpTestRequest& request : m_server.Requests())
        answered += request.Header("Authorization") == Basic("alice", "s3cret") ? 1 : 0;
    EXPECT_EQ(1, answered);
}

// A request with a body keeps its method and body through a 307 or 308 within
// its origin and becomes a GET without a body through the other redirects; it
// never takes its body to another origin. A chain of redirects goes on up to
// the request's limit.
TEST_F(HttpClientTest, RedirectsKeepTheMethodWhereHttpSaysAndBodiesStayWithTheirOrigin)
{
    HttpTestServer other;
    // Answers with the method and body it received, so the content shows what the redirect did to
    // the request.
    m_server.Handle("/target", [](const HttpTestRequest& r, HttpTestConnection& c) {
        c.Respond(200, "OK", r.method + " " + r.body);
    });
    other.Handle("/target", [](const HttpTestRequest& r, HttpTestConnection& c) {
        c.Respond(200, "OK", "elsewhere " + r.method);
    });
    const struct
    {
        int status;
        bool elsewhere;
        HRESULT expected;
        std::string content;
    } cases[] = {
        {307, false, S_OK, "POST form=1"},
        {308, false, S_OK, "POST form=1"},
        {302, false, S_OK, "GET "},
        {303, false, S_OK, "GET "},
        {302, true, S_OK, "elsewhere GET"},
        {307, true, AFW_NETWORK_E_INSECURE_REDIRECT, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.status) + (c.elsewhere ? " to another origin" : ""));
        const std::string target = (c.elsewhere ? other : m_server).Url("/target");
        // Registered again for each row with its status and target. The target is copied because
        // that string ends with the loop pass.
        m_server.Handle("/form", [&c, target](const HttpTestRequest&, HttpTestConnection& connection) {
            connection.Respond(c.status, "Redirect", "", "Location: " + target + "\r\n");
        });
        ComPtr<IHttpRequest> request = Request(HttpRequestType::POST, m_server.Url("/form"));
        const std::string form = "form=1";
        request->SetContent(reinterpret_cast<const unsigned char*>(form.data()), static_cast<int>(form.size()));
        ComPtr<IHttpResponse> response;
        EXPECT_EQ(c.expected, Send(request.Get(), response));
        // The refused redirect must not pass on any content.
        EXPECT_EQ(c.content, Content(response.Get()));
    }
    // This one request comes from the 302 row, which arrived as a GET. The 307 row was stopped
    // before anything was sent to the other server.
    ASSERT_EQ(1u, other.Requests().size());
    EXPECT_EQ("", other.Requests().front().body) << "a body went to another origin";

    // A GET may go elsewhere; a chain goes on up to the limit, a loop ends there.
    for (int i = 0; i < 12; ++i)
        m_server.Handle("/hop" + std::to_string(i), [i](const HttpTestRequest&, HttpTestConnection& c) {
            c.Respond(302, "Found", "", "Location: /hop" + std::to_string(i + 1) + "\r\n");
        });
    m_server.Handle("/hop12", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "arrived"); });
    m_server.Handle("/loop", [](const HttpTestRequest&, HttpTestConnection& c) {
        c.Respond(302, "Found", "", "Location: /loop\r\n");
    });
    ComPtr<IHttpResponse> response;
    // Going from /hop0 to /hop12 takes twelve redirects, so the request's limit must allow at
    // least that many.
    ASSERT_EQ(S_OK, Get(m_server.Url("/hop0"), response));
    EXPECT_EQ("arrived", Content(response.Get()));
    EXPECT_EQ(AFW_NETWORK_E_TOO_MANY_REDIRECTS, Get(m_server.Url("/loop"), response));
    // When the limit is reached, the caller gets the last redirect as the response.
    EXPECT_EQ(302, Status(response.Get()));
}

TEST_F(HttpClientTest, ConfiguredProxyCarriesTheRequests)
{
    HttpTestServer proxy;
    ServeAsProxy(proxy, "proxyuser", "proxypass");
    m_server.Handle("/via", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "through"); });

    ComPtr<INetworkProxySettings> settings;
    // The settings object belongs to the client: changes made to it below take effect on the next
    // request without being handed back.
    ASSERT_EQ(S_OK, m_client->GetProxySettings(&settings));
    settings->SetUseProxy(true);
    settings->SetUseSystemProxy(false);
    settings->SetHostName("127.0.0.1");
    settings->SetPort(proxy.Port());
    settings->SetUserID("proxyuser");
    settings->SetPassword("proxypass");

    ComPtr<IHttpResponse> response;
    ASSERT_EQ(S_OK, Get(m_server.Url("/via"), response));
    EXPECT_EQ("through", Content(response.Get()));
    std::vector<HttpTestRequest> passed;
    // Requests that were answered with 407 are recorded too, so only those with the right
    // credentials are picked out.
    for (const HttpTestRequest& request : proxy.Requests())
        if (request.Header("Proxy-Authorization") == Basic("proxyuser", "proxypass"))
            passed.push_back(request);
    ASSERT_EQ(1u, passed.size());
    // A proxy receives the complete URL as the target, not just the path.
    EXPECT_EQ(m_server.Url("/via"), passed[0].target);
    ASSERT_EQ(1u, m_server.Requests().size());
    EXPECT_FALSE(m_server.Requests()[0].HasHeader("Proxy-Authorization"));

    // A wrong proxy password fails with the proxy's code.
    settings->SetPassword("nope");
    EXPECT_EQ(AFW_NETWORK_E_PROXY_AUTHENTICATION_REQUIRED, Get(m_server.Url("/via"), response));

    // Without a proxy user the configured proxy is not used; without use-proxy neither.
    const size_t proxied = proxy.Requests().size();
    settings->SetPassword("proxypass");
    settings->SetUserID("");
    ASSERT_EQ(S_OK, Get(m_server.Url("/via"), response));
    settings->SetUserID("proxyuser");
    settings->SetUseProxy(false);
    ASSERT_EQ(S_OK, Get(m_server.Url("/via"), response));
    EXPECT_EQ(proxied, proxy.Requests().size());
}

} // namespace

namespace {

// Its first look at the stop, made while the client's worker has not yet
// taken the request up, gives the client another account and frees the
// worker; it never stops the request.
class AccountSwap : public StackListener<IHttpStopControl>
{
public:
    explicit AccountSwap(std::function<void()> swap) : m_swap(std::move(swap)) {}

    HRESULT IsStopRequested() override
    {
        // The client may ask repeatedly, but the swap must run once: its callback fulfils a
        // promise, and doing that twice would throw.
        if (!m_swapped)
        {
            m_swapped = true;
            m_swap();
        }
        // S_FALSE means that no stop is wanted, so the request goes on.
        return S_FALSE;
    }

private:
    std::function<void()> m_swap;
    bool m_swapped = false;
};

} // namespace

// A request goes out with the account its client had when the caller handed
// it over, also when the worker takes it up only after the client was given
// another account: a fetch keyed by one account never carries another.
TEST_F(HttpClientTest, RequestCarriesTheAccountItWasHandedOverWith)
{
    // Accepts just the first password, so the request succeeds only with the account from the
    // moment of handing over.
    m_server.Handle("/secret", Protected("alice", "first"));
    m_server.Handle("/busy", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "busy"); });
    SetCredential("alice", "first", m_server.Origin());

    // A download whose listener holds the worker thread until the account
    // has changed.
    std::promise<void> holding;
    std::promise<void> release;
    // A shared future can be copied into the listener's callback, which std::function requires; a
    // plain future cannot.
    std::shared_future<void> released = release.get_future().share();
    TestDownloadListener listener;
    listener.answer = [&holding, released](int call, unsigned long long) {
        // Blocks on the first call alone, because a promise can be fulfilled once. The time limit
        // keeps a failing test from hanging for good.
        if (call == 1)
        {
            holding.set_value();
            released.wait_for(std::chrono::seconds(10));
        }
        return S_OK;
    };
    HRESULT downloaded = E_FAIL;
    // Download does not return while its listener is blocked, so it needs a thread of its own.
    std::thread downloader([&]() {
        ComPtr<IHttpResponse> response;
        downloaded = m_client->Download(Request(HttpRequestType::GET, m_server.Url("/busy")).Get(), &listener,
                                        &response, 10000);
    });
    // Continues once the worker is known to be held; otherwise the second request might be taken
    // up before the account changes.
    ASSERT_EQ(std::future_status::ready, holding.get_future().wait_for(std::chrono::seconds(10)));

    // The order matters: the account is replaced first and the worker freed afterwards, so the
    // worker can take up the request only once the client has the second password.
    AccountSwap swap([&]() {
        SetCredential("alice", "second", m_server.Origin());
        release.set_value();
    });
    ComPtr<IHttpStoppableClient> stoppable;
    ASSERT_EQ(S_OK, m_client->QueryInterface(IID_IHttpStoppableClient, reinterpret_cast<void**>(&stoppable)));
    ComPtr<IHttpResponse> response;
    // Hands the request over under the first account. While it waits behind the download, the
    // client asks the swap object about a stop, which triggers the change.
    const HRESULT sent =
        stoppable->SendRequest(Request(HttpRequestType::GET, m_server.Url("/secret")).Get(), &response, 10000, &swap);
    // Joining first makes it valid to read downloaded, which the other thread writes.
    downloader.join();

    EXPECT_EQ(S_OK, downloaded);
    EXPECT_EQ(S_OK, sent);
    ASSERT_NE(nullptr, response.Get());
    EXPECT_EQ("secret", Content(response.Get()));
    // Makes sure that the loop below compared something; without it the test would pass if no
    // credentials had been sent.
    bool authorized = false;
    for (const HttpTestRequest& request : m_server.Requests())
    {
        // The first attempt may come without credentials and just draw the 401, so requests
        // without the header are left out.
        if (request.Path() == "/secret" && request.HasHeader("Authorization"))
        {
            EXPECT_EQ(Basic("alice", "first"), request.Header("Authorization"));
            authorized = true;
        }
    }
    EXPECT_TRUE(authorized);
}
