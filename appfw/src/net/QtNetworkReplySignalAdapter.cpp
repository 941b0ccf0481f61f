/*
 * Turns the signals of one reply into calls of stored callbacks, each handed the reply itself. The
 * constructor hooks up certificate errors at once; the other signals are connected as their
 * setters are called. A slot calls out only while its callback is set and the reply still exists.
 * When a request moves on to another reply, the callbacks are copied to a new adapter.
 */
#include "net/QtNetworkReplySignalAdapter.h"

#include "net/QtNetworkUtil.h"

// The connections are made by signature: Qt then makes each of them whole
// inside itself. One made from a functor or a member pointer holds a slot
// object that this code allocates, and a thread of Qt's may free it with
// no order that ThreadSanitizer sees.

namespace appfw::net {

QtNetworkReplySignalAdapter::QtNetworkReplySignalAdapter(QNetworkReply* pReply) : m_pReply(pReply)
{
    connect(m_pReply, SIGNAL(sslErrors(QList<QSslError>)), this, SLOT(sslErrors(QList<QSslError>)));
}

QtNetworkReplySignalAdapter::~QtNetworkReplySignalAdapter()
{
    // The delete is deferred because the adapter may be destroyed inside a callback that the
    // reply's own signal started. The pointer is null if the reply went first.
    if (m_pReply != nullptr)
        m_pReply->deleteLater();
}

void QtNetworkReplySignalAdapter::SetFinishedCallback(ReplyCallback callback)
{
    m_finished = std::move(callback);
    // A second call would replace the callback but add another connection, so one signal would
    // then run it twice.
    connect(m_pReply, SIGNAL(finished()), this, SLOT(finished()));
}

void QtNetworkReplySignalAdapter::SetReadyReadCallback(ReplyCallback callback)
{
    m_readyRead = std::move(callback);
    connect(m_pReply, SIGNAL(readyRead()), this, SLOT(readyRead()));
}

void QtNetworkReplySignalAdapter::SetDownloadProgressCallback(ProgressCallback callback)
{
    m_downloadProgress = std::move(callback);
    connect(m_pReply, SIGNAL(downloadProgress(qint64, qint64)), this, SLOT(downloadProgress(qint64, qint64)));
}

void QtNetworkReplySignalAdapter::SetUploadProgressCallback(ProgressCallback callback)
{
    m_uploadProgress = std::move(callback);
    connect(m_pReply, SIGNAL(uploadProgress(qint64, qint64)), this, SLOT(uploadProgress(qint64, qint64)));
}

QtNetworkReplySignalAdapter* QtNetworkReplySignalAdapter::ForReply(QNetworkReply* pReply) const
{
    // Has no parent, so the caller owns it. This adapter keeps its callbacks and its connections.
    auto* pAdapter = new QtNetworkReplySignalAdapter(pReply);
    if (m_finished)
        pAdapter->SetFinishedCallback(m_finished);
    if (m_readyRead)
        pAdapter->SetReadyReadCallback(m_readyRead);
    if (m_downloadProgress)
        pAdapter->SetDownloadProgressCallback(m_downloadProgress);
    if (m_uploadProgress)
        pAdapter->SetUploadProgressCallback(m_uploadProgress);
    return pAdapter;
}

void QtNetworkReplySignalAdapter::Disconnect()
{
    if (m_pReply != nullptr)
        disconnect(m_pReply, nullptr, this, nullptr);
}

void QtNetworkReplySignalAdapter::AbortReply()
{
    if (m_pReply != nullptr)
        m_pReply->abort();
}

void QtNetworkReplySignalAdapter::finished()
{
    if (m_finished && m_pReply != nullptr)
        m_finished(m_pReply);
}

void QtNetworkReplySignalAdapter::readyRead()
{
    if (m_readyRead && m_pReply != nullptr)
        m_readyRead(m_pReply);
}

void QtNetworkReplySignalAdapter::downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (m_downloadProgress && m_pReply != nullptr)
        m_downloadProgress(m_pReply, bytesReceived, bytesTotal);
}

void QtNetworkReplySignalAdapter::uploadProgress(qint64 bytesSent, qint64 bytesTotal)
{
    if (m_uploadProgress && m_pReply != nullptr)
        m_uploadProgress(m_pReply, bytesSent, bytesTotal);
}

void QtNetworkReplySignalAdapter::sslErrors(const QList<QSslError>& errors)
{
    if (m_pReply != nullptr)
        QtNetworkUtil::KeepCertificateError(m_pReply, errors);
}

} // namespace appfw::net
