#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include <QByteArray>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QThread>

class QSslKey;

// An HTTPS server on 127.0.0.1 with a self-signed certificate made for it (by
// the openssl program), running on a Qt thread of its own. Every request gets
// one answer, 200 "secure" unless set.
class TlsTestServer
{
public:
    TlsTestServer();
    ~TlsTestServer();

    // Whether it listens; why not, otherwise.
    bool IsReady() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }

    std::string Url(const std::string& path) const;
    const QSslCertificate& Certificate() const { return m_certificate; }
    int Requests() const;
    void SetAnswer(const QByteArray& answer);

    class Listener;

private:
    QTemporaryDir m_directory;
    QSslCertificate m_certificate;
    QThread m_thread;
    Listener* m_pListener = nullptr;
    std::promise<void> m_ending; // set once the listener is no longer used here
    int m_port = 0;
    std::string m_error;
};
