/*
 * Logs in through the real HTTP client against a local TLS server and checks result code, error
 * text and the server's request count together.
 */
#include <gtest/gtest.h>

#include "ErrorText.h"
#include "RealHttpClient.h"
#include "TlsTestServer.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "appfw/net/NetworkErrors.h"

using namespace Trellick::SDK;

namespace {

// A service on https whose certificate nobody trusts: the login fails before
// anything is sent, and its error says so, for that host.
TEST(LoginTlsTest, UntrustedCertificateIsNamedWithItsHost)
{
    TlsTestServer server;
    ASSERT_TRUE(server.IsReady()) << server.Error();
    ComPtr<IWebService> pService;
    ASSERT_EQ(S_OK,
              TrellickSDK_CreateInstance(CLSID_WebService, IID_IWebService, reinterpret_cast<void**>(&pService)));
    ASSERT_EQ(S_OK, pService->SetHttpClient(CreateRealHttpClient()));
    NetworkSettings settings;
    settings.url = server.Url("/");
    settings.userId = "demo";
    settings.password = "demo-password";
    ASSERT_EQ(S_OK, pService->SetNetworkSettings(settings));

    ComPtr<appfw::IErrorInfo> pError;
    EXPECT_EQ(appfw::net::AFW_NETWORK_E_SSL_HANDSHAKE_FAILED, pService->Login(&pError));
    ASSERT_TRUE(pError);
    // The 0 stands where other errors show the HTTP status, as the handshake ended before a
    // response could arrive.
    EXPECT_EQ(ErrorText::Error(pError), "[0xA0050006] Failed to send HTTP request. : 0 Certificate not trusted : "
                                        "Host=127.0.0.1 (The certificate is self-signed, and untrusted)");
    // Zero requests means that the login with its user id and password did not reach the server.
    EXPECT_EQ(0, server.Requests());
}

} // namespace
