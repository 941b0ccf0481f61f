/*
 * Makes a throwaway certificate with the openssl program, then serves canned HTTPS answers from a
 * listener that lives on a thread of its own. The constructor works through its steps in order and
 * gives up at the first failure, leaving a text in m_error. Tests reach the listener from their
 * own thread through an atomic request count and an answer kept under a mutex. The destructor lets
 * the thread end, and the listener is deleted on that thread.
 */
#include "TlsTestServer.h"

#include <future>

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

class TlsTestServer::Listener : public QTcpServer
{
public:
    Listener(const QSslCertificate& certificate, const QSslKey& key) : m_certificate(certificate), m_key(key) {}

    std::atomic<int> requests{0};

    void SetAnswer(const QByteArray& answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answer = answer;
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // This runs on the listener's thread; as a child of the listener, the socket is deleted
        // with it at the latest.
        auto* pSocket = new QSslSocket(this);
        pSocket->setSocketDescriptor(descriptor);
        // The certificate and key must be in place before startServerEncryption() begins the
        // handshake.
        pSocket->setLocalCertificate(m_certificate);
        pSocket->setPrivateKey(m_key);
        connect(pSocket, &QSslSocket::readyRead, pSocket, [this, pSocket]() {
            m_received += pSocket->readAll();
            // A request may come in pieces, so it is gathered until the blank line that ends the
            // headers; a body is not waited for.
            if (!m_received.contains("\r\n\r\n"))
                return;
            m_received.clear();
            // Counted before the answer is written, so a client that has its answer finds its
            // request in Requests().
            ++requests;
            std::lock_guard<std::mutex> lock(m_mutex);
            pSocket->write(m_answer);
            // The connection closes only once the pending bytes are written.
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

TlsTestServer::TlsTestServer()
{
    if (!QSslSocket::supportsSsl() || !m_directory.isValid())
    {
        m_error = "no TLS support or no temporary folder";
        return;
    }
    const QString certificatePath = m_directory.filePath("cert.pem");
    const QString keyPath = m_directory.filePath("key.pem");
    QProcess openssl;
    // -nodes leaves the key without a passphrase, so QSslKey can read it as it is, and
    // subjectAltName lets a client match the certificate against the address in Url().
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                              "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", keyPath, "-out", certificatePath});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
    {
        m_error = "openssl is needed to make a test certificate: " + openssl.readAllStandardError().toStdString();
        return;
    }
    QFile certificateFile(certificatePath);
    QFile keyFile(keyPath);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
    {
        m_error = "the test certificate cannot be read";
        return;
    }
    m_certificate = QSslCertificate(certificateFile.readAll());
    const QSslKey key(keyFile.readAll(), QSsl::Rsa);

    m_pListener = new Listener(m_certificate, key);
    m_pListener->moveToThread(&m_thread);
    // The server listens on its own thread as soon as that starts: the call is
    // handed over before the thread exists, where ThreadSanitizer sees it (a
    // queued call would hand it over inside Qt).
    std::promise<quint16> port;
    std::future<quint16> listening = port.get_future();
    const QMetaObject::Connection started = QObject::connect(
        &m_thread, &QThread::started, m_pListener,
        [this, &port]() {
            m_pListener->listen(QHostAddress::LocalHost, 0);
            port.set_value(m_pListener->serverPort());
        },
        Qt::DirectConnection);
    // It goes on its own thread as that ends, after the destructor's go: a
    // deleteLater() or quit() alone hands the order over inside Qt, out of
    // ThreadSanitizer's sight.
    QObject::connect(
        &m_thread, &QThread::finished, m_pListener,
        [this]() {
            m_ending.get_future().wait();
            delete m_pListener;
        },
        Qt::DirectConnection);
    m_thread.start();
    m_port = listening.get();
    // The lambda refers to the local promise, so it must not stay connected beyond the
    // constructor.
    QObject::disconnect(started);
    // serverPort() gives 0 when listen() failed.
    if (m_port == 0)
        m_error = "the test server cannot listen";
}

TlsTestServer::~TlsTestServer()
{
    // The finished handler waits for this before it deletes the listener, so it must be set before
    // wait(), or both threads would block. If the thread never started, quit() and wait() return
    // at once.
    m_ending.set_value();
    m_thread.quit();
    m_thread.wait();
}

std::string TlsTestServer::Url(const std::string& path) const
{
    return "https://127.0.0.1:" + std::to_string(m_port) + path;
}

int TlsTestServer::Requests() const
{
    return m_pListener != nullptr ? m_pListener->requests.load() : 0;
}

void TlsTestServer::SetAnswer(const QByteArray& answer)
{
    if (m_pListener != nullptr)
        m_pListener->SetAnswer(answer);
}
