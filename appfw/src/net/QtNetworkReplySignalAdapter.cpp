#include "net/QtNetworkReplySignalAdapter.h"

namespace appfw::net {

QtNetworkReplySignalAdapter::QtNetworkReplySignalAdapter(QNetworkReply* pReply) : m_pReply(pReply) {}

QtNetworkReplySignalAdapter::~QtNetworkReplySignalAdapter()
{
    if (m_pReply != nullptr)
        m_pReply->deleteLater();
}

void QtNetworkReplySignalAdapter::SetFinishedCallback(ReplyCallback callback)
{
    m_finished = std::move(callback);
    connect(m_pReply, &QNetworkReply::finished, this, &QtNetworkReplySignalAdapter::finished);
}

void QtNetworkReplySignalAdapter::SetReadyReadCallback(ReplyCallback callback)
{
    m_readyRead = std::move(callback);
    connect(m_pReply, &QNetworkReply::readyRead, this, &QtNetworkReplySignalAdapter::readyRead);
}

void QtNetworkReplySignalAdapter::SetDownloadProgressCallback(ProgressCallback callback)
{
    m_downloadProgress = std::move(callback);
    connect(m_pReply, &QNetworkReply::downloadProgress, this, &QtNetworkReplySignalAdapter::downloadProgress);
}

void QtNetworkReplySignalAdapter::SetUploadProgressCallback(ProgressCallback callback)
{
    m_uploadProgress = std::move(callback);
    connect(m_pReply, &QNetworkReply::uploadProgress, this, &QtNetworkReplySignalAdapter::uploadProgress);
}

QtNetworkReplySignalAdapter* QtNetworkReplySignalAdapter::ForReply(QNetworkReply* pReply) const
{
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

} // namespace appfw::net
