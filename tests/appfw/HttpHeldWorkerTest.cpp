#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HttpClientFixture.h"
#include "HttpTestListeners.h"
#include "appfw/net/NetworkErrors.h"
#include "net/LeftWorkerLimit.h"

using namespace appfw::net;
using namespace std::chrono_literals;

// Qt files an answer's head on the client's worker in time that grows with
// the square of its lines, and nothing interrupts it. Such a worker is left to
// end alone, the client's next request goes to a fresh one, and the process
// leaves only so many.
namespace {

using Clock = std::chrono::steady_clock;

// Lines enough to hold a worker for a few minutes on any machine. Qt's
// network thread reads them byte by byte (short lines keep that short) before
// the worker gets them, a few seconds on a starved machine under
// ThreadSanitizer, three floods at once. The limit leaves that reading ample
// time, so that the worker, not a silent server, is what holds a request up,
// and ends well within the worker's filing of the head.
constexpr int kFloodLines = 150000;
constexpr int kLimitMs = 30000;

class HttpHeldWorkerTest : public HttpClientFixture
{
protected:
    void SetUp() override
    {
        HttpClientFixture::SetUp();
        // No body: the connection stays open until the worker, once Qt lets
        // go, ends the request.
        m_server.Handle("/flood", [closed = m_pClosed](const HttpTestRequest&, HttpTestConnection& c) {
            c.Send(FloodHead());
            char byte;
            while (::recv(c.Fd(), &byte, 1, 0) > 0)
            {
            }
            ++*closed;
        });
        m_server.Handle("/good", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "fine"); });
    }

    static const std::string& FloodHead()
    {
        static const std::string head = [] {
            // Names of four letters and digits, each its own: lines of the
            // same name Qt would join into one.
            const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
            std::string text = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n";
            for (int i = 0; i < kFloodLines; ++i)
                text += {digits[i % 36], digits[i / 36 % 36], digits[i / 1296 % 36], digits[i / 46656 % 36], ':', 'v',
                         '\r', '\n'};
            return text + "\r\n";
        }();
        return head;
    }

    HRESULT Download(IHttpClient* pClient, const std::string& path, TestDownloadListener& listener,
                     ComPtr<IHttpResponse>& response)
    {
        ComPtr<IHttpRequest> request;
        EXPECT_EQ(S_OK, pClient->CreateRequest(HttpRequestType::GET, &request));
        EXPECT_EQ(S_OK, request->SetURL(m_server.Url(path).c_str()));
        response.Reset();
        return pClient->Download(request.Get(), &listener, &response, kLimitMs);
    }

    // A flood's request is given up as one whose worker Qt holds.
    void ExpectGivenUpAsHeld(IHttpClient* pClient)
    {
        TestDownloadListener listener;
        ComPtr<IHttpResponse> response;
        EXPECT_EQ(AFW_NETWORK_E_WORKERS_HELD, Download(pClient, "/flood", listener, response));
        const std::string reason = Reason(response.Get());
        EXPECT_NE(std::string::npos, reason.find(": Qt holds the HTTP worker")) << reason;
    }

    const std::shared_ptr<std::atomic<int>> m_pClosed = std::make_shared<std::atomic<int>>(0);
};

// A request whose worker Qt holds is given up, and each later request of the
// same client goes at once to a fresh worker: a good server's answer comes
// within the request's limit while the earlier workers are still held.
TEST_F(HttpHeldWorkerTest, LaterRequestsCompleteWithinTheirLimitWhileEarlierWorkersAreHeld)
{
    const int before = LeftWorkerLimit::Count();
    ASSERT_LE(before + 2, LeftWorkerLimit::kMaxLeftWorkers) << "workers left by earlier tests fill the bound";
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectGivenUpAsHeld(m_client.Get());

        TestDownloadListener listener;
        ComPtr<IHttpResponse> response;
        const auto start = Clock::now();
        EXPECT_EQ(S_OK, Download(m_client.Get(), "/good", listener, response)) << Reason(response.Get());
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kLimitMs)) << "the request waited for a held worker";
        EXPECT_EQ("fine", listener.Body());
    }
    EXPECT_EQ(0, *m_pClosed) << "Qt let a worker go too soon for this test to show anything";
    EXPECT_EQ(before + 2, LeftWorkerLimit::Count());
}

// Beyond the process's bound no held worker is left: a request of a client
// whose worker Qt holds fails at once and says why, every time, while clients
// whose workers are free go on.
TEST_F(HttpHeldWorkerTest, BeyondTheProcessBoundARequestFailsAtOnceWithItsReason)
{
    // One client per held worker, all held at once: all but one can be left.
    const int room = LeftWorkerLimit::kMaxLeftWorkers - LeftWorkerLimit::Count();
    ASSERT_GE(room, 0);
    std::vector<ComPtr<IHttpClient>> clients(static_cast<size_t>(room) + 1);
    for (auto& client : clients)
        ASSERT_EQ(S_OK, AppFramework_CreateInstance(CLSID_QtHttpClient, IID_IHttpClient,
                                                    reinterpret_cast<void**>(&client)));
    std::vector<std::thread> floods;
    for (auto& client : clients)
        floods.emplace_back([&] { ExpectGivenUpAsHeld(client.Get()); });
    for (auto& flood : floods)
        flood.join();
    EXPECT_EQ(LeftWorkerLimit::kMaxLeftWorkers, LeftWorkerLimit::Count());

    const std::string bound = "Qt holds the HTTP worker and " + std::to_string(LeftWorkerLimit::kMaxLeftWorkers) +
                              " left ones, the most a process keeps";
    int refused = 0;
    for (auto& client : clients)
    {
        for (int again = 0; again < 2; ++again)
        {
            TestDownloadListener listener;
            ComPtr<IHttpResponse> response;
            const auto start = Clock::now();
            const HRESULT hr = Download(client.Get(), "/good", listener, response);
            if (hr == S_OK)
            {
                EXPECT_EQ("fine", listener.Body());
                continue;
            }
            ++refused;
            EXPECT_EQ(AFW_NETWORK_E_WORKERS_HELD, hr);
            EXPECT_EQ(bound, Reason(response.Get()));
            EXPECT_LT(Clock::now() - start, 2s) << "the request waited to find the worker held";
        }
    }
    EXPECT_EQ(2, refused) << "one client, twice";

    TestDownloadListener listener;
    ComPtr<IHttpResponse> response;
    EXPECT_EQ(S_OK, Download(m_client.Get(), "/good", listener, response)) << "a client whose worker is free";
    EXPECT_EQ(0, *m_pClosed) << "Qt let a worker go too soon for this test to show anything";
}

} // namespace
