#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>

#include <QHostAddress>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include "HttpClientFixture.h"

using namespace appfw::net;

namespace {

// An HTTPS server on loopback with a self-signed certificate for 127.0.0.1,
// running on a Qt thread of its own.
class TlsServer : public QTcpServer
{
public:
    TlsServer(const QSslCertificate& certificate, const QSslKey& key) : m_certificate(certificate), m_key(key) {}

    std::atomic<int> requests{0};

    // What every request is answered with from now on.
    void SetAnswer(const QByteArray& answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answer = answer;
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* pSocket = new QSslSocket(this);
        pSocket->setSocketDescriptor(descriptor);
        pSocket->setLocalCertificate(m_certificate);
        pSocket->setPrivateKey(m_key);
        connect(pSocket, &QSslSocket::readyRead, pSocket, [this, pSocket]() {
            m_received += pSocket->readAll();
            if (!m_received.contains("\r\n\r\n"))
                return;
            m_received.clear();
            ++requests;
            std::lock_guard<std::mutex> lock(m_mutex);
            pSocket->write(m_answer);
            pSocket->disconnectFromHost();
        });
        pSocket->startServerEncryption();
    }

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
    QByteArray m_received;
    std::mutex m_mutex;   // guards m_answer
    QByteArray m_answer = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecure";
};

class HttpTlsTest : public HttpClientFixture
{
protected:
    void SetUp() override
    {
        HttpClientFixture::SetUp();
        ASSERT_TRUE(QSslSocket::supportsSsl());
        ASSERT_TRUE(m_directory.isValid());
        const QString certificatePath = m_directory.filePath("cert.pem");
        const QString keyPath = m_directory.filePath("key.pem");
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", keyPath,
                                  "-out", certificatePath});
        ASSERT_TRUE(openssl.waitForFinished(60000)) << "openssl is needed to make a test certificate";
        ASSERT_EQ(0, openssl.exitCode()) << openssl.readAllStandardError().toStdString();

        QFile certificateFile(certificatePath);
        QFile keyFile(keyPath);
        ASSERT_TRUE(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        m_certificate = QSslCertificate(certificateFile.readAll());
        const QSslKey key(keyFile.readAll(), QSsl::Rsa);
        ASSERT_FALSE(m_certificate.isNull());

        m_pServer = new TlsServer(m_certificate, key);
        m_pServer->moveToThread(&m_thread);
        // The server listens on its own thread as soon as that starts: the call
        // is handed over before the thread exists, where ThreadSanitizer sees
        // it (a queued call would hand it over inside Qt).
        std::promise<quint16> port;
        std::future<quint16> listening = port.get_future();
        const QMetaObject::Connection started = QObject::connect(
            &m_thread, &QThread::started, m_pServer,
            [this, &port]() {
                m_pServer->listen(QHostAddress::LocalHost, 0);
                port.set_value(m_pServer->serverPort());
            },
            Qt::DirectConnection);
        m_thread.start();
        m_url = "https://127.0.0.1:" + std::to_string(listening.get()) + "/rest/services";
        QObject::disconnect(started);
    }

    void TearDown() override
    {
        QSslConfiguration::setDefaultConfiguration(m_defaults);
        m_pServer->deleteLater();
        m_thread.quit();
        m_thread.wait();
    }

    void TrustTheServer()
    {
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.setCaCertificates(trusting.caCertificates() << m_certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }

    QTemporaryDir m_directory;
    QSslCertificate m_certificate;
    TlsServer* m_pServer = nullptr;
    QThread m_thread;
    std::string m_url;
    const QSslConfiguration m_defaults = QSslConfiguration::defaultConfiguration();
};

TEST_F(HttpTlsTest, CertificateOfAnUntrustedIssuerIsRefused)
{
    ComPtr<IHttpResponse> response;
    EXPECT_EQ(AFW_NETWORK_E_SSL_HANDSHAKE_FAILED, Get(m_url, response));
    EXPECT_EQ(0, m_pServer->requests.load());
}

TEST_F(HttpTlsTest, CertificateOfATrustedIssuerIsAccepted)
{
    TrustTheServer();
    ComPtr<IHttpResponse> response;
    ASSERT_EQ(S_OK, Get(m_url, response));
    EXPECT_EQ("secure", Content(response.Get()));
    EXPECT_EQ(1, m_pServer->requests.load());
}

// A request sent over https is never sent on in the clear.
TEST_F(HttpTlsTest, HttpsIsNeverRedirectedToHttp)
{
    TrustTheServer();
    m_server.Handle("/plain", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "clear"); });
    m_pServer->SetAnswer(QByteArray::fromStdString("HTTP/1.1 302 Found\r\nLocation: " + m_server.Url("/plain") +
                                                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    ComPtr<IHttpResponse> response;
    EXPECT_EQ(AFW_NETWORK_E_INSECURE_REDIRECT, Get(m_url, response));
    EXPECT_EQ(302, Status(response.Get()));
    EXPECT_TRUE(m_server.Requests().empty());
}

} // namespace
