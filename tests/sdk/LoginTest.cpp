/*
 * Drives WebService with a fake HTTP client to pin down both directions: the requests it builds
 * and how it reads replies. Reply sets what a send returns, the service call runs, and LastSent
 * shows the type, address, headers, body and timeout that reached the client. A successful login
 * stores a version in the service, which the tests read back; a failure returns a code and fills
 * an error object with source and text.
 */
#include <string>

#include <gtest/gtest.h>

#include "ErrorText.h"
#include "FakeHttpClient.h"
#include "WebService/WebService.h"

using namespace Trellick::SDK;
using appfw::net::HttpRequestType;

namespace {

// Login, traffic report and shot deletion against a client whose replies the
// test sets, for the replies that a real server cannot produce.
class LoginTest : public ::testing::Test
{
protected:
    LoginTest() : m_pService(new WebService()), m_pClient(new FakeHttpClient())
    {
        NetworkSettings settings;
        settings.url = "http://127.0.0.1:9/api/";
        m_pService->SetNetworkSettings(settings);
        m_pService->SetHttpClient(m_pClient);
    }

    // A request has to go first, as back() on an empty container is undefined.
    const FakeHttpClient::SentRequest& LastSent() const { return m_pClient->Sent().back(); }

    // The body of the traffic report for these arguments.
    std::string TrafficBody(long long size, const char* type, const char* resourceName)
    {
        m_pClient->Reply(200, "OK");
        EXPECT_EQ(S_OK, m_pService->SendTrafficReport(size, type, resourceName, nullptr));
        return LastSent().body;
    }

    ComPtr<WebService> m_pService;
    ComPtr<FakeHttpClient> m_pClient;
};

TEST_F(LoginTest, RecordsTheServiceVersion)
{
    // A version attribute counts only on a service root element. An empty attribute is recorded as
    // empty, while a missing one, another root or no element at all gives Unknown, and the login
    // still succeeds. The cases share one service, so each result also replaces the one before.
    const struct
    {
        const char* body;
        const char* version;
    } cases[] = {
        {"<?xml version='1.0'?><service version='3.1'/>", "3.1"},
        {"<service version=''/>", ""},
        {"<service/>", "Unknown"},
        {"<services version='9'/>", "Unknown"},
        {"<!-- only a comment -->", "Unknown"},
    };
    for (const auto& c : cases)
    {
        m_pClient->Reply(200, "OK", c.body);
        EXPECT_EQ(S_OK, m_pService->Login(nullptr)) << c.body;
        EXPECT_EQ(c.version, m_pService->GetServiceVersion()) << c.body;
    }
    EXPECT_EQ(HttpRequestType::GET, LastSent().type);
    EXPECT_EQ("http://127.0.0.1:9/api/rest/services", LastSent().url);
    // Login sets a timeout of 10000; the traffic report and the shot deletion send 0.
    EXPECT_EQ(10000, LastSent().timeout);
    EXPECT_TRUE(LastSent().headers.empty());
}

TEST_F(LoginTest, UnknownVersionOfTheOldServiceReadsAs0123)
{
    NetworkSettings settings;
    settings.url = "https://gallowind-tsv2.example/";
    ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(settings));
    // With these settings a reported Unknown is turned into 0123, while a real version such as 2.0
    // passes through unchanged.
    m_pClient->Reply(200, "OK", "<service version='Unknown'/>");
    ASSERT_EQ(S_OK, m_pService->Login(nullptr));
    EXPECT_EQ("0123", m_pService->GetServiceVersion());
    m_pClient->Reply(200, "OK", "<service version='2.0'/>");
    ASSERT_EQ(S_OK, m_pService->Login(nullptr));
    EXPECT_EQ("2.0", m_pService->GetServiceVersion());
}

TEST_F(LoginTest, FailuresCarryCodeSourceAndText)
{
    // The 302 fails on its status although its body would parse. The 204 passes the status check,
    // and its empty body then fails as XML, as does the unclosed element. In the 404 row the send
    // itself fails, so its code is returned in place of E_FAIL.
    const struct
    {
        int status;
        const char* reason;
        const char* body;
        HRESULT sendResult;
        const char* text;
    } cases[] = {
        {302, "Found", "<service version='1'/>", S_OK, "[0x80004005] HTTP Response : 302 Found"},
        {204, "No Content", "", S_OK, "[0x80004005] Failed to parse XML content."},
        {200, "OK", "<service version='1'>", S_OK, "[0x80004005] Failed to parse XML content."},
        {404, "Not Found", "", static_cast<HRESULT>(0xA0050015),
         "[0xA0050015] Failed to send HTTP request. : 404 Not Found"},
    };
    // Records 2.0 first, so the last check can tell that none of the failed logins overwrote it,
    // not even those with version 1 in the body.
    m_pClient->Reply(200, "OK", "<service version='2.0'/>");
    ASSERT_EQ(S_OK, m_pService->Login(nullptr));
    for (const auto& c : cases)
    {
        m_pClient->Reply(c.status, c.reason, c.body, c.sendResult);
        const HRESULT expected = c.sendResult != S_OK ? c.sendResult : E_FAIL;
        ComPtr<appfw::IErrorInfo> pError;
        EXPECT_EQ(expected, m_pService->Login(&pError)) << c.text;
        ASSERT_TRUE(pError) << c.text;
        EXPECT_EQ("WebService::Login()", ErrorText::Source(pError));
        EXPECT_EQ(c.text, ErrorText::Error(pError));
        EXPECT_EQ(expected, m_pService->Login(nullptr)) << c.text;
    }
    EXPECT_EQ("2.0", m_pService->GetServiceVersion()) << "a failed login keeps the version";
}

TEST_F(LoginTest, TrafficReportIsAnEncodedForm)
{
    // The size is capped at 999999999999: one more is reduced to it, the value itself passes, and
    // the negative size below goes through as it is.
    EXPECT_EQ("size=999999999999&type=TYPE_X", TrafficBody(1000000000000LL, "TYPE_X", nullptr));
    EXPECT_EQ("size=999999999999&type=T", TrafficBody(999999999999LL, "T", ""));
    EXPECT_EQ("size=-5&type=TYPE_API_PROXY_DOWNLOAD&resourcename=clip1",
              TrafficBody(-5, "TYPE_API_PROXY_DOWNLOAD", "clip1"));
    // A resource name taken from a server URL must not add form fields.
    EXPECT_EQ("size=1&type=a%2Bb&resourcename=c%26size%3D9+x%25.mp4", TrafficBody(1, "a+b", "c&size=9 x%.mp4"));

    EXPECT_EQ(HttpRequestType::POST, LastSent().type);
    EXPECT_EQ("http://127.0.0.1:9/api/rest/trafficreport", LastSent().url);
    EXPECT_EQ(0, LastSent().timeout);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ((Pairs{{"Content-Type", "application/x-www-form-urlencoded; charset=UTF-8"}}), LastSent().headers);
    // The type is required, whereas a null or empty resource name just leaves its field out.
    EXPECT_EQ(E_POINTER, m_pService->SendTrafficReport(1, nullptr, nullptr, nullptr));

    m_pClient->Reply(500, "Internal Server Error", "", static_cast<HRESULT>(0xA005001E));
    ComPtr<appfw::IErrorInfo> pError;
    EXPECT_EQ(static_cast<HRESULT>(0xA005001E), m_pService->SendTrafficReport(1, "T", nullptr, &pError));
    EXPECT_EQ("WebService::SendTrafficReport()", ErrorText::Source(pError));
}

TEST_F(LoginTest, DeleteShotSendsDeleteForTheId)
{
    // The -1 shows that the id is put in the path as it is. A 204 without a body is a success
    // here, unlike in Login, which needs XML to parse.
    for (int shotId : {42, -1})
    {
        m_pClient->Reply(204, "No Content");
        EXPECT_EQ(S_OK, m_pService->DeleteShot(shotId, nullptr));
        EXPECT_EQ(HttpRequestType::DELETE, LastSent().type);
        EXPECT_EQ("http://127.0.0.1:9/api/rest/shots/" + std::to_string(shotId), LastSent().url);
        EXPECT_EQ(0, LastSent().timeout);
    }
    // The send itself succeeds, so the code is E_FAIL: a status of 301 counts as a failure on its
    // own.
    m_pClient->Reply(301, "Moved Permanently");
    ComPtr<appfw::IErrorInfo> pError;
    EXPECT_EQ(E_FAIL, m_pService->DeleteShot(7, &pError));
    EXPECT_EQ("WebService::DeleteShot()", ErrorText::Source(pError));
    EXPECT_EQ("[0x80004005] HTTP Response : 301 Moved Permanently", ErrorText::Error(pError));
}

} // namespace
