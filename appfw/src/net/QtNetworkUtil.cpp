#include "net/QtNetworkUtil.h"

#include <QNetworkAccessManager>
#include <QSslError>
#include <QUrl>

#include "appfw/net/NetworkErrors.h"
#include "util/QtSharedDataCopy.h"

namespace appfw::net {

namespace {

const char* const kCertificateErrorProperty = "CertificateError";
const char* const kRefusalProperty = "Refusal";

// Errors that Qt derives from the answer's status, which the server's reason
// phrase names; the others happen below HTTP, and only Qt's text names them.
bool IsStatusError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

} // namespace

HRESULT QtNetworkUtil::ConvertToHResult(QNetworkReply::NetworkError error)
{
    switch (error)
    {
    case QNetworkReply::NoError: return S_OK;
    case QNetworkReply::ConnectionRefusedError: return AFW_NETWORK_E_CONNECTION_REFUSED;
    case QNetworkReply::RemoteHostClosedError: return AFW_NETWORK_E_REMOTE_HOST_CLOSED;
    case QNetworkReply::HostNotFoundError: return AFW_NETWORK_E_HOST_NOT_FOUND;
    case QNetworkReply::TimeoutError: return AFW_NETWORK_E_TIMEOUT;
    case QNetworkReply::OperationCanceledError: return AFW_NETWORK_E_OPERATION_CANCELED;
    case QNetworkReply::SslHandshakeFailedError: return AFW_NETWORK_E_SSL_HANDSHAKE_FAILED;
    case QNetworkReply::TemporaryNetworkFailureError: return AFW_NETWORK_E_TEMPORARY_NETWORK_FAILURE;
    case QNetworkReply::NetworkSessionFailedError: return AFW_NETWORK_E_NETWORK_SESSION_FAILED;
    case QNetworkReply::BackgroundRequestNotAllowedError: return AFW_NETWORK_E_BACKGROUND_REQUEST_NOT_ALLOWED;
    case QNetworkReply::TooManyRedirectsError: return AFW_NETWORK_E_TOO_MANY_REDIRECTS;
    case QNetworkReply::InsecureRedirectError: return AFW_NETWORK_E_INSECURE_REDIRECT;
    case QNetworkReply::UnknownNetworkError: return AFW_NETWORK_E_UNKNOWN_NETWORK;
    case QNetworkReply::ProxyConnectionRefusedError: return AFW_NETWORK_E_PROXY_CONNECTION_REFUSED;
    case QNetworkReply::ProxyConnectionClosedError: return AFW_NETWORK_E_PROXY_CONNECTION_CLOSED;
    case QNetworkReply::ProxyNotFoundError: return AFW_NETWORK_E_PROXY_NOT_FOUND;
    case QNetworkReply::ProxyTimeoutError: return AFW_NETWORK_E_PROXY_TIMEOUT;
    case QNetworkReply::ProxyAuthenticationRequiredError: return AFW_NETWORK_E_PROXY_AUTHENTICATION_REQUIRED;
    case QNetworkReply::UnknownProxyError: return AFW_NETWORK_E_UNKNOWN_PROXY;
    case QNetworkReply::ContentAccessDenied: return AFW_NETWORK_E_CONTENT_ACCESS_DENIED;
    case QNetworkReply::ContentOperationNotPermittedError: return AFW_NETWORK_E_CONTENT_OPERATION_NOT_PERMITTED;
    case QNetworkReply::ContentNotFoundError: return AFW_NETWORK_E_CONTENT_NOT_FOUND;
    case QNetworkReply::AuthenticationRequiredError: return AFW_NETWORK_E_AUTHENTICATION_REQUIRED;
    case QNetworkReply::ContentReSendError: return AFW_NETWORK_E_CONTENT_RESEND;
    case QNetworkReply::ContentConflictError: return AFW_NETWORK_E_CONTENT_CONFLICT;
    case QNetworkReply::ContentGoneError: return AFW_NETWORK_E_CONTENT_GONE;
    case QNetworkReply::UnknownContentError: return AFW_NETWORK_E_UNKNOWN_CONTENT;
    case QNetworkReply::ProtocolUnknownError: return AFW_NETWORK_E_PROTOCOL_UNKNOWN;
    case QNetworkReply::ProtocolInvalidOperationError: return AFW_NETWORK_E_PROTOCOL_INVALID_OPERATION;
    case QNetworkReply::ProtocolFailure: return AFW_NETWORK_E_PROTOCOL_FAILURE;
    case QNetworkReply::InternalServerError: return AFW_NETWORK_E_INTERNAL_SERVER_ERROR;
    case QNetworkReply::OperationNotImplementedError: return AFW_NETWORK_E_OPERATION_NOT_IMPLEMENTED;
    case QNetworkReply::ServiceUnavailableError: return AFW_NETWORK_E_SERVICE_UNAVAILABLE;
    case QNetworkReply::UnknownServerError: return AFW_NETWORK_E_UNKNOWN_SERVER;
    default: return E_FAIL;
    }
}

bool QtNetworkUtil::IsSameOrigin(const QUrl& a, const QUrl& b)
{
    if (!a.isValid() || !b.isValid() || a.scheme().isEmpty() || a.host().isEmpty())
        return false;
    const int defaultPort = (a.scheme() == QLatin1String("https")) ? 443 : 80;
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port(defaultPort) == b.port(defaultPort);
}

// The list is Qt's HTTP thread's, handed over for the signal and freed there
// after it, and so may be the text of its reason: the reason kept is a copy
// of its own, made inside the scope.
void QtNetworkUtil::KeepCertificateError(QNetworkReply* pReply, const QList<QSslError>& errors)
{
    QString reason;
    {
        const util::QtSharedDataCopy copy;
        if (!errors.isEmpty())
        {
            const QString text = errors.first().errorString();
            reason = QString(text.constData(), text.size());
        }
    }
    if (!reason.isEmpty())
        pReply->setProperty(kCertificateErrorProperty, reason);
}

void QtNetworkUtil::SetRefusal(QNetworkReply* pReply, const QString& reason)
{
    pReply->setProperty(kRefusalProperty, reason);
}

// Qt takes a connection that closes in the middle of a body for the body's
// end when the close finds nothing unread, and finishes the reply without an
// error. A reply that Qt decompressed has no length of its own (Qt removes
// the header), and the head of a HEAD request states another body's.
bool QtNetworkUtil::MarkCutBody(QNetworkReply* pReply, qint64 received)
{
    const int status = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299 || pReply->operation() == QNetworkAccessManager::HeadOperation ||
        (pReply->error() != QNetworkReply::NoError && pReply->error() != QNetworkReply::RemoteHostClosedError))
        return false;
    qint64 stated = -1;
    {
        const util::QtSharedDataCopy copy;
        const QVariant length = pReply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            stated = length.toLongLong();
    }
    if (stated < 0 || received >= stated)
        return false;
    SetRefusal(pReply, QStringLiteral("Body ended before its Content-Length : Received=%1 Content-Length=%2")
                           .arg(received)
                           .arg(stated));
    return true;
}

// The reply's address and its reason phrase share their texts with Qt's HTTP
// thread, which frees its copies on its own: they are read inside the scope,
// and the phrase returned is a copy of its own.
QByteArray QtNetworkUtil::ReasonPhraseOf(QNetworkReply* pReply)
{
    const util::QtSharedDataCopy copy;
    const QVariant refusal = pReply->property(kRefusalProperty);
    if (refusal.isValid())
        return refusal.toString().toUtf8();
    if (pReply->error() == QNetworkReply::SslHandshakeFailedError)
    {
        const QVariant certificate = pReply->property(kCertificateErrorProperty);
        if (certificate.isValid())
            return QStringLiteral("Certificate not trusted : Host=%1 (%2)")
                .arg(pReply->url().host(), certificate.toString())
                .toUtf8();
        return QStringLiteral("%1 : Host=%2").arg(pReply->errorString(), pReply->url().host()).toUtf8();
    }
    const QByteArray phrase = pReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    if (pReply->error() != QNetworkReply::NoError && (!IsStatusError(pReply->error()) || phrase.isEmpty()))
        return pReply->errorString().toUtf8();
    return QByteArray(phrase.constData(), phrase.size());
}

} // namespace appfw::net
