#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "HttpClientFixture.h"
#include "HttpTestListeners.h"
#include "appfw/net/NetworkErrors.h"

using namespace appfw::net;

namespace {

// The bytes of a file: no two neighbouring pieces alike, so that a lost or
// repeated piece shows.
std::string FileBytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

// Sends a head that states stated bytes and then only body, and closes the
// connection without having announced it (the head keeps it alive). Closed
// at once, the close finds the body still unread, which Qt then reports as
// a failure of its own; closed later, Qt takes the close for the body's end.
HttpTestServer::Handler CutAnswer(int status, size_t stated, const std::string& body, bool closeLater)
{
    return [=](const HttpTestRequest&, HttpTestConnection& c) {
        const std::string phrase = status == 206 ? "Partial Content" : "OK";
        std::string head = "HTTP/1.1 " + std::to_string(status) + " " + phrase +
                           "\r\nContent-Length: " + std::to_string(stated) + "\r\n";
        if (status == 206)
            head += "Content-Range: bytes 100-" + std::to_string(100 + stated - 1) + "/" +
                    std::to_string(100 + stated) + "\r\n";
        c.Send(head + "\r\n" + body);
        if (closeLater)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        c.Close();
    };
}

class HttpCutBodyTest : public HttpClientFixture
{
};

} // namespace

// A feed or list cut off by the server is not taken for the whole answer, and
// the reason names what is missing.
TEST_F(HttpCutBodyTest, PlainRequestWithABodyShorterThanItsLengthFails)
{
    const std::string half = FileBytes(1024);
    m_server.Handle("/feed", CutAnswer(200, 2048, half, false));
    m_server.Handle("/part", CutAnswer(206, 2048, half, false));
    m_server.Handle("/feed-later", CutAnswer(200, 2048, half, true));
    m_server.Handle("/part-later", CutAnswer(206, 2048, half, true));
    m_server.Handle("/whole", [](const HttpTestRequest&, HttpTestConnection& c) {
        c.Respond(200, "OK", FileBytes(2048));
        c.Close();
    });

    for (const char* path : {"/feed", "/part", "/feed-later", "/part-later"})
    {
        ComPtr<IHttpResponse> response;
        EXPECT_EQ(AFW_NETWORK_E_REMOTE_HOST_CLOSED, Get(m_server.Url(path), response)) << path;
        ASSERT_NE(nullptr, response.Get()) << path;
        EXPECT_EQ("", Content(response.Get())) << path;
        EXPECT_NE(std::string::npos, Reason(response.Get()).find("Content-Length")) << path << Reason(response.Get());
    }

    // A whole body on a connection that the server closes is an answer.
    ComPtr<IHttpResponse> response;
    ASSERT_EQ(S_OK, Get(m_server.Url("/whole"), response));
    EXPECT_EQ(FileBytes(2048), Content(response.Get()));
}

// A resumed download that the server cuts off fails, and the bytes that came
// before the cut reach the listener in order. When the close finds more than
// the reply's read buffer unread, Qt's HTTP thread fails the reply and drops
// what it held past that buffer, out of this client's reach: then only the
// first part arrives.
TEST_F(HttpCutBodyTest, DownloadWithABodyShorterThanItsLengthFailsAndKeepsWhatCame)
{
    struct Case
    {
        int status;
        size_t sent;
        size_t stated;
        bool closeLater;
        bool whole;
    } cases[] = {
        {206, 1024, 2048, false, true},
        {206, 1024, 2048, true, true},
        {206, 300000, 400000, true, true},
        {200, 300000, 400000, false, false},
    };
    for (const Case& c : cases)
    {
        const std::string path = "/clip" + std::to_string(c.status) + "-" + std::to_string(c.sent) +
                                 (c.closeLater ? "-later" : "");
        const std::string sent = FileBytes(c.sent);
        m_server.Handle(path, CutAnswer(c.status, c.stated, sent, c.closeLater));

        TestDownloadListener listener;
        ComPtr<IHttpRequest> request = Request(HttpRequestType::GET, m_server.Url(path));
        request->AddHeader("Range", "bytes=100-");
        ComPtr<IHttpResponse> response;
        EXPECT_EQ(AFW_NETWORK_E_REMOTE_HOST_CLOSED, m_client->Download(request.Get(), &listener, &response, 5000))
            << path;
        ASSERT_NE(nullptr, response.Get()) << path;
        EXPECT_NE(std::string::npos, Reason(response.Get()).find("Content-Length")) << path << Reason(response.Get());
        const std::string body = listener.Body();
        if (c.whole)
        {
            EXPECT_EQ(sent.size(), body.size()) << path;
        }
        EXPECT_FALSE(body.empty()) << path;
        EXPECT_TRUE(sent.compare(0, body.size(), body) == 0) << path;
    }
}
