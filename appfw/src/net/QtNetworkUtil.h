#pragma once

#include <QNetworkReply>
#include <QSslError>

#include "appfw/ComTypes.h"

namespace appfw::net {

class QtNetworkUtil
{
public:
    // The framework's network code for a Qt network error; S_OK for no error and
    // E_FAIL for an error the table does not know.
    static HRESULT ConvertToHResult(QNetworkReply::NetworkError error);
    // Whether two URLs have one origin: scheme, host and port (ports default by
    // scheme, names compared as URLs compare them).
    static bool IsSameOrigin(const QUrl& a, const QUrl& b);
    // Keeps, on the reply, why the server's certificate was not trusted.
    static void KeepCertificateError(QNetworkReply* pReply, const QList<QSslError>& errors);
    // Keeps, on the reply, why this client did not go on from it.
    static void SetRefusal(QNetworkReply* pReply, const QString& reason);
    // Whether the body of a finished 2xx answer, of which received bytes
    // came, ended before the length its head stated; the reason is then kept
    // on the reply.
    static bool MarkCutBody(QNetworkReply* pReply, qint64 received);
    // The reason phrase of a finished reply; for a secure connection that
    // failed, the reason (the certificate's, or Qt's for the handshake) and
    // the host; for a reply this client did not go on from, why; for any
    // other failure that the server's phrase does not name, Qt's text.
    static QByteArray ReasonPhraseOf(QNetworkReply* pReply);
};

} // namespace appfw::net
