#pragma once

#include <functional>

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslError>

namespace appfw::net {

// Forwards the signals of one reply to callbacks, and keeps on the reply why
// its server's certificate was not trusted, should it not be. Lives on the
// client's worker thread; destroying it schedules the reply for deletion.
class QtNetworkReplySignalAdapter : public QObject
{
    Q_OBJECT

public:
    typedef std::function<void(QNetworkReply*)> ReplyCallback;
    typedef std::function<void(QNetworkReply*, qint64, qint64)> ProgressCallback;

    explicit QtNetworkReplySignalAdapter(QNetworkReply* pReply);
    ~QtNetworkReplySignalAdapter() override;

    QNetworkReply* Reply() const { return m_pReply; }

    // Connects the reply's signals of the callbacks that are set.
    void SetFinishedCallback(ReplyCallback callback);
    void SetReadyReadCallback(ReplyCallback callback);
    void SetDownloadProgressCallback(ProgressCallback callback);
    void SetUploadProgressCallback(ProgressCallback callback);
    // A new adapter that forwards the signals of pReply to the same callbacks.
    QtNetworkReplySignalAdapter* ForReply(QNetworkReply* pReply) const;
    // Forwards nothing more of this adapter's reply.
    void Disconnect();

public slots:
    // Aborts the reply unless it is gone (worker thread; other threads queue it
    // by name, so that no data of theirs travels with the call).
    void AbortReply();

    void finished();
    void readyRead();
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void uploadProgress(qint64 bytesSent, qint64 bytesTotal);
    void sslErrors(const QList<QSslError>& errors);

private:
    // The reply belongs to its access manager; it may go with a retired manager
    // before the adapter.
    QPointer<QNetworkReply> m_pReply;
    ReplyCallback m_finished;
    ReplyCallback m_readyRead;
    ProgressCallback m_downloadProgress;
    ProgressCallback m_uploadProgress;
};

} // namespace appfw::net
