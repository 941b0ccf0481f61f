#include "net/QtRedirectRules.h"

#include <QNetworkReply>

#include "appfw/net/NetworkErrors.h"
#include "net/QtNetworkUtil.h"

// Redirects are followed by the worker rather than by Qt, which would send the
// request on as it stands wherever the redirect points. Only http and https targets are
// followed: a file of this machine, an FTP server or a data: address named by
// a server is refused with the reason as the answer's reason phrase. Within the
// origin a request was sent to, the request goes on as Qt would send it; once a
// redirect leaves that origin (scheme, host or port), it goes on without
// anything of the account, also after a later redirect back: no cookie, no
// credentials, none of the caller's headers but those that name the bytes asked
// for, and nothing it answers is kept. An https request is never redirected to
// http, a request with a body never to another origin.

namespace appfw::net {

namespace {

// The headers that describe the bytes asked for, not who asks.
const char* const kNeutralHeaders[] = {"Range", "If-Range", "Accept-Encoding"};

bool IsRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
}

int StatusOf(QNetworkReply* pReply)
{
    return pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// QUrl keeps schemes in small letters.
bool IsHttpScheme(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

bool QtRedirectRules::IsRedirect(QNetworkReply* pReply)
{
    return IsRedirectStatus(StatusOf(pReply)) &&
           !pReply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl().isEmpty();
}

bool QtRedirectRules::NextRequest(QNetworkReply* pReply, QtNetworkRequestData& data, QUrl& target,
                                  QNetworkRequest& request, QNetworkAccessManager::Operation& operation)
{
    if (!IsRedirectStatus(StatusOf(pReply)) || FAILED(OutcomeOf(pReply, data)) || data.outcome != S_OK)
        return false;
    const QUrl location = pReply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    target = location.isEmpty() ? QUrl() : pReply->url().resolved(location);
    if (!target.isValid() || target.isRelative())
    {
        data.refusedRedirect = AFW_NETWORK_E_PROTOCOL_UNKNOWN;
        return false;
    }
    if (!IsHttpScheme(target))
    {
        data.refusedRedirect = AFW_NETWORK_E_PROTOCOL_UNKNOWN;
        QtNetworkUtil::SetRefusal(pReply, QStringLiteral("Redirect refused, only http and https are followed : Scheme=") +
                                              target.scheme().left(32));
        return false;
    }
    if (data.redirectsLeft <= 0)
    {
        data.refusedRedirect = AFW_NETWORK_E_TOO_MANY_REDIRECTS;
        return false;
    }
    if (!RedirectRequest(pReply, data, target, request, operation))
    {
        data.refusedRedirect = AFW_NETWORK_E_INSECURE_REDIRECT;
        return false;
    }
    return true;
}

// 307 and 308 keep the method and its body; every other redirect of a request
// becomes a GET without a body (a HEAD stays a HEAD), as Qt would send it.
bool QtRedirectRules::RedirectRequest(QNetworkReply* pReply, const QtNetworkRequestData& data, const QUrl& target,
                                      QNetworkRequest& request, QNetworkAccessManager::Operation& operation)
{
    const QNetworkRequest before = pReply->request();
    if (before.url().scheme() == QLatin1String("https") && target.scheme() != QLatin1String("https"))
        return false;
    const int status = StatusOf(pReply);
    operation = pReply->operation();
    const bool keepsMethod = status == 307 || status == 308;
    if (!keepsMethod && operation != QNetworkAccessManager::HeadOperation)
        operation = QNetworkAccessManager::GetOperation;
    // An upload's body is gone once sent.
    if (operation == QNetworkAccessManager::PostOperation && data.pUploadListener != nullptr)
        return false;

    const bool elsewhere = data.leftOrigin || !QtNetworkUtil::IsSameOrigin(data.origin, target);
    if (!elsewhere)
    {
        request = before;
        request.setUrl(target);
        if (operation == QNetworkAccessManager::GetOperation || operation == QNetworkAccessManager::HeadOperation)
        {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
            request.setHeader(QNetworkRequest::ContentLengthHeader, QVariant());
        }
    }
    else
    {
        if (operation != QNetworkAccessManager::GetOperation && operation != QNetworkAccessManager::HeadOperation)
            return false;
        request = QNetworkRequest(target);
        for (const char* name : kNeutralHeaders)
        {
            if (before.hasRawHeader(name))
                request.setRawHeader(name, before.rawHeader(name));
        }
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
        request.setSslConfiguration(before.sslConfiguration());
        if (before.transferTimeout() > 0)
            request.setTransferTimeout(before.transferTimeout());
    }
    return true;
}

HRESULT QtRedirectRules::OutcomeOf(QNetworkReply* pReply, const QtNetworkRequestData& data)
{
    if (data.timedOut)
        return AFW_NETWORK_E_REQUEST_TIMEOUT;
    if (data.bodyCut)
        return AFW_NETWORK_E_REMOTE_HOST_CLOSED;
    if (FAILED(data.refusedRedirect))
        return data.refusedRedirect;
    // A challenge after the request left its origin was never offered the
    // account: it refuses the content, not the account.
    if (data.leftOrigin && pReply->error() == QNetworkReply::AuthenticationRequiredError)
        return AFW_NETWORK_E_CONTENT_ACCESS_DENIED;
    return QtNetworkUtil::ConvertToHResult(pReply->error());
}

} // namespace appfw::net
