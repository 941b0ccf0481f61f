/*
 * Tests how the client deals with TLS: certificates it trusts or refuses, a redirect from https to
 * http, and a handshake that fails. Trust is steered through Qt's default SSL configuration, which
 * the whole process shares, so a test extends it before it sends and TearDown puts the saved one
 * back. The TLS server and the plain server of the base fixture both count or record requests,
 * which shows what really went out.
 */
#include <gtest/gtest.h>

#include <QSslConfiguration>

#include "HttpClientFixture.h"
#include "HttpTestListeners.h"
#include "TlsTestServer.h"

using namespace appfw::net;

namespace {

class HttpTlsTest : public HttpClientFixture
{
protected:
    void SetUp() override
    {
        HttpClientFixture::SetUp();
        // A fatal failure in SetUp skips the test body, so no test runs against a TLS server that
        // didn't start.
        ASSERT_TRUE(m_tls.IsReady()) << m_tls.Error();
        m_url = m_tls.Url("/rest/services");
    }

    // Without this, a certificate trusted in one test would still be trusted in the next, and the
    // refusal test would depend on the order of the tests.
    void TearDown() override { QSslConfiguration::setDefaultConfiguration(m_defaults); }

    void TrustTheServer()
    {
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        // The server's certificate is added to the present list, so issuers trusted before stay
        // trusted.
        trusting.setCaCertificates(trusting.caCertificates() << m_tls.Certificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
    }

    TlsTestServer m_tls;
    std::string m_url;
    // Read when the fixture is built, before a test can change the default.
    const QSslConfiguration m_defaults = QSslConfiguration::defaultConfiguration();
};

TEST_F(HttpTlsTest, CertificateOfAnUntrustedIssuerIsRefused)
{
    ComPtr<IHttpResponse> response;
    EXPECT_EQ(AFW_NETWORK_E_SSL_HANDSHAKE_FAILED, Get(m_url, response));
    // The refusal comes during the handshake, before any HTTP request is sent.
    EXPECT_EQ(0, m_tls.Requests());
    // The response says why, and for which host.
    EXPECT_EQ(Reason(response.Get()),
              "Certificate not trusted : Host=127.0.0.1 (The certificate is self-signed, and untrusted)");
}

TEST_F(HttpTlsTest, CertificateOfATrustedIssuerIsAccepted)
{
    TrustTheServer();
    ComPtr<IHttpResponse> response;
    ASSERT_EQ(S_OK, Get(m_url, response));
    EXPECT_EQ("secure", Content(response.Get()));
    EXPECT_EQ(1, m_tls.Requests());
}

// A request sent over https is never sent on in the clear.
TEST_F(HttpTlsTest, HttpsIsNeverRedirectedToHttp)
{
    TrustTheServer();
    m_server.Handle("/plain", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "clear"); });
    // The answer has to be in place before the request, and it points to a handler that would
    // succeed if the client followed it.
    m_tls.SetAnswer(QByteArray::fromStdString("HTTP/1.1 302 Found\r\nLocation: " + m_server.Url("/plain") +
                                                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    ComPtr<IHttpResponse> response;
    EXPECT_EQ(AFW_NETWORK_E_INSECURE_REDIRECT, Get(m_url, response));
    // The caller still gets the redirect's own response along with the error, while the plain
    // server sees nothing.
    EXPECT_EQ(302, Status(response.Get()));
    EXPECT_TRUE(m_server.Requests().empty());
}

// A redirect to https on a port that speaks plain HTTP: the handshake fails,
// and the response names Qt's reason and the host, as it names a certificate
// that is not trusted.
TEST_F(HttpTlsTest, HandshakeThatFailsIsNamedWithItsReason)
{
    // An https URL with the plain server's port, where no TLS answer can come.
    const std::string secure = "https://127.0.0.1:" + std::to_string(m_server.Port()) + "/plain";
    // The URL is captured by value because the handler runs later, on a thread of the server.
    m_server.Handle("/away", [secure](const HttpTestRequest&, HttpTestConnection& c) {
        c.Respond(302, "Found", "", "Location: " + secure + "\r\n");
    });
    // Both ways of sending have to report the same code and the same reason.
    for (const bool download : {false, true})
    {
        SCOPED_TRACE(download ? "download" : "plain request");
        const ComPtr<IHttpRequest> request = Request(HttpRequestType::GET, m_server.Url("/away"));
        TestDownloadListener listener;
        ComPtr<IHttpResponse> response;
        EXPECT_EQ(AFW_NETWORK_E_SSL_HANDSHAKE_FAILED,
                  download ? m_client->Download(request.Get(), &listener, &response, 10000)
                           : m_client->SendRequest(request.Get(), &response, 10000));
        EXPECT_EQ("SSL handshake failed : Host=127.0.0.1", Reason(response.Get()));
    }
}

} // namespace
