/*
 * Gives every test a fresh client and its own server, plus helpers that turn the usual chain of
 * interface calls into one line. SetUp makes the client before the test body runs and ends the
 * test if that fails. Get builds a request through Request and passes it to Send, and the static
 * readers then take the response apart, so they need a non-null one. Members are destroyed in
 * reverse order, so the client reference goes before the server it talked to.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "HttpTestServer.h"
#include "appfw/AppFramework.h"
#include "appfw/net/IHttpClient.h"
#include "comptr.h"

// A Qt HTTP client made through the class table, and a test server on loopback.
class HttpClientFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, AppFramework_CreateInstance(appfw::net::CLSID_QtHttpClient, appfw::net::IID_IHttpClient,
                                                    reinterpret_cast<void**>(&m_client)));
    }

    ComPtr<appfw::net::IHttpRequest> Request(appfw::net::HttpRequestType type, const std::string& url)
    {
        ComPtr<appfw::net::IHttpRequest> request;
        EXPECT_EQ(S_OK, m_client->CreateRequest(type, &request));
        // A failed creation is recorded as a test failure and null is returned, instead of
        // crashing here.
        if (request.Get() != nullptr)
        {
            EXPECT_EQ(S_OK, request->SetURL(url.c_str()));
        }
        return request;
    }

    HRESULT Send(appfw::net::IHttpRequest* pRequest, ComPtr<appfw::net::IHttpResponse>& response, int timeout = 0)
    {
        // Dropping the old response lets a test reuse one pointer: whatever it holds afterwards
        // came from this call.
        response.Reset();
        return m_client->SendRequest(pRequest, &response, timeout);
    }

    HRESULT Get(const std::string& url, ComPtr<appfw::net::IHttpResponse>& response, int timeout = 0)
    {
        // The temporary request lives until the whole expression ends, so it outlasts the blocking
        // send.
        return Send(Request(appfw::net::HttpRequestType::GET, url).Get(), response, timeout);
    }

    void SetCredential(const char* user, const char* password, const std::string& serviceUrl)
    {
        ComPtr<appfw::net::INetworkCredential> credential;
        ASSERT_EQ(S_OK, m_client->GetCredential(&credential));
        credential->SetUserID(user);
        credential->SetPassword(password);
        credential->SetServiceURL(serviceUrl.c_str());
    }

    static std::string Content(appfw::net::IHttpResponse* pResponse)
    {
        int length = 0;
        // The first call passes no buffer and only asks for the length; the second copies that
        // many bytes. Empty content skips the second call.
        pResponse->GetContent(nullptr, 0, &length);
        std::string content(static_cast<size_t>(length), '\0');
        if (length > 0)
            pResponse->GetContent(reinterpret_cast<unsigned char*>(&content[0]), length, nullptr);
        return content;
    }

    static int Status(appfw::net::IHttpResponse* pResponse)
    {
        // Starts at -1 because 0 is a real result, given when no HTTP answer arrived.
        int status = -1;
        pResponse->GetStatusCode(&status);
        return status;
    }

    static std::string Reason(appfw::net::IHttpResponse* pResponse)
    {
        char buffer[256];
        return SUCCEEDED(pResponse->GetReasonPhrase(buffer, sizeof(buffer) - 1, nullptr)) ? buffer : "";
    }

    HttpTestServer m_server;
    ComPtr<appfw::net::IHttpClient> m_client;
};
