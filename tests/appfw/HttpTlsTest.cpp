#include <gtest/gtest.h>

#include <QSslConfiguration>

#include "HttpClientFixture.h"
#include "TlsTestServer.h"

using namespace appfw::net;

namespace {

class HttpTlsTest : public HttpClientFixture
{
protected:
    void SetUp() override
    {
        HttpClientFixture::SetUp();
        ASSERT_TRUE(m_tls.IsReady()) << m_tls.Error();
        m_url = m_tls.Url("/rest/services");
    }

    void TearDown() override { QSslConfiguration::setDefaultConfiguration(m_defaults); }

    void TrustTheServer()
    {
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.setCaCertificates(trusting.caCertificates() << m_tls.Certificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
    }

    TlsTestServer m_tls;
    std::string m_url;
    const QSslConfiguration m_defaults = QSslConfiguration::defaultConfiguration();
};

TEST_F(HttpTlsTest, CertificateOfAnUntrustedIssuerIsRefused)
{
    ComPtr<IHttpResponse> response;
    EXPECT_EQ(AFW_NETWORK_E_SSL_HANDSHAKE_FAILED, Get(m_url, response));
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
    m_tls.SetAnswer(QByteArray::fromStdString("HTTP/1.1 302 Found\r\nLocation: " + m_server.Url("/plain") +
                                                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    ComPtr<IHttpResponse> response;
    EXPECT_EQ(AFW_NETWORK_E_INSECURE_REDIRECT, Get(m_url, response));
    EXPECT_EQ(302, Status(response.Get()));
    EXPECT_TRUE(m_server.Requests().empty());
}

} // namespace
