#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HttpTestServer.h"
#include "appfw/AppFramework.h"
#include "appfw/net/IHttpClient.h"
#include "comptr.h"

using namespace appfw::net;

namespace {

std::string Content(IHttpResponse* pResponse)
{
    int length = 0;
    pResponse->GetContent(nullptr, 0, &length);
    std::string content(static_cast<size_t>(length), '\0');
    if (length > 0)
        pResponse->GetContent(reinterpret_cast<unsigned char*>(&content[0]), length, nullptr);
    return content;
}

int Status(IHttpResponse* pResponse)
{
    int status = -1;
    pResponse->GetStatusCode(&status);
    return status;
}

class HttpClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, AppFramework_CreateInstance(CLSID_QtHttpClient, IID_IHttpClient,
                                                    reinterpret_cast<void**>(&m_client)));
    }

    ComPtr<IHttpRequest> Request(HttpRequestType type, const std::string& url)
    {
        ComPtr<IHttpRequest> request;
        EXPECT_EQ(S_OK, m_client->CreateRequest(type, &request));
        EXPECT_EQ(S_OK, request->SetURL(url.c_str()));
        return request;
    }

    HRESULT Send(IHttpRequest* pRequest, ComPtr<IHttpResponse>& response, int timeout = 0)
    {
        response.Reset();
        return m_client->SendRequest(pRequest, &response, timeout);
    }

    HttpTestServer m_server;
    ComPtr<IHttpClient> m_client;
};

TEST_F(HttpClientTest, StatusTwoHundredKeepsTheBodyAndNoContentGivesAnEmptyOne)
{
    m_server.Handle("/ok", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "hello body"); });
    m_server.Handle("/none", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(204, "No Content", ""); });

    ComPtr<IHttpResponse> response;
    ASSERT_EQ(S_OK, Send(Request(HttpRequestType::GET, m_server.Url("/ok")).Get(), response));
    EXPECT_EQ(200, Status(response.Get()));
    EXPECT_EQ("hello body", Content(response.Get()));

    ASSERT_EQ(S_OK, Send(Request(HttpRequestType::GET, m_server.Url("/none")).Get(), response));
    EXPECT_EQ(204, Status(response.Get()));
    EXPECT_EQ("", Content(response.Get()));
}

} // namespace
