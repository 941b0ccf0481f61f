#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "HttpClientFixture.h"
#include "WaitFor.h"
#include "appfw/net/IHttpStoppableClient.h"

using namespace appfw::net;
using namespace std::chrono_literals;

namespace {

// Holds the answer until the client closes the connection (or half a minute
// has passed): only a stop or the client's own limit ends the request.
void HoldUntilClosed(const HttpTestRequest&, HttpTestConnection& c)
{
    char byte;
    for (int i = 0; i < 1500 && ::recv(c.Fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN; ++i)
        std::this_thread::sleep_for(20ms);
}

// A stop the test gives when it wants; on the test's stack.
class TestStop : public IHttpStopControl
{
public:
    HRESULT QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT IsStopRequested() override { return stop ? S_OK : S_FALSE; }

    std::atomic<bool> stop{false};
};

class HttpStoppableRequestTest : public HttpClientFixture
{
protected:
    HRESULT Send(const std::string& url, IHttpStopControl* pStop, ComPtr<IHttpResponse>& response)
    {
        ComPtr<IHttpStoppableClient> pClient;
        EXPECT_EQ(S_OK, m_client->QueryInterface(IID_IHttpStoppableClient, reinterpret_cast<void**>(&pClient)));
        response.Reset();
        return pClient->SendRequest(Request(HttpRequestType::GET, url).Get(), &response, 0, pStop);
    }
};

// A caller's stop ends its plain request at once with S_FALSE, whether it
// comes while the server holds the answer or before the request is sent; a
// stop that does not come changes nothing. A stopped request costs the
// client nothing: the next request goes out on the connections it had.
TEST_F(HttpStoppableRequestTest, ACallersStopEndsThePlainRequestAtOnce)
{
    HttpTestServer other;
    other.Handle("/quick", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "quick"); });
    m_server.Handle("/held", HoldUntilClosed);
    ComPtr<IHttpResponse> response;

    TestStop never;
    ASSERT_EQ(S_OK, Send(other.Url("/quick"), &never, response));
    EXPECT_EQ("quick", Content(response.Get()));
    ASSERT_EQ(S_OK, Send(other.Url("/quick"), nullptr, response));
    const int connection = other.Requests().back().connection;

    for (const bool stopFirst : {false, true})
    {
        SCOPED_TRACE(stopFirst ? "stop before the request" : "stop while the answer is held");
        const size_t heldBefore = m_server.Requests().size();
        TestStop stop;
        stop.stop = stopFirst;
        auto sent = std::async(std::launch::async, [&] {
            ComPtr<IHttpResponse> held;
            return Send(m_server.Url("/held"), &stop, held);
        });
        if (!stopFirst)
        {
            ASSERT_TRUE(WaitFor([&] { return m_server.Requests().size() > heldBefore; }));
            stop.stop = true;
        }
        // The server holds the answer for half a minute, the client's own
        // limit is ten seconds: only the stop ends the request this soon.
        ASSERT_EQ(std::future_status::ready, sent.wait_for(3s));
        EXPECT_EQ(S_FALSE, sent.get());

        ASSERT_EQ(S_OK, Send(other.Url("/quick"), nullptr, response));
        EXPECT_EQ("quick", Content(response.Get()));
        EXPECT_EQ(connection, other.Requests().back().connection);
    }
}

} // namespace
