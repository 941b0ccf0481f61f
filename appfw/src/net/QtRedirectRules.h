#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

#include "appfw/ComTypes.h"
#include "net/QtNetworkRequestData.h"

class QNetworkReply;

namespace appfw::net {

// What a Qt HTTP client's worker does with a finished reply: whether it is a
// redirect, where and how the request may go on, and the reply's outcome.
// Only rules, no state: the worker follows the redirects itself.
class QtRedirectRules
{
public:
    // Whether a finished reply is a redirect with a target.
    static bool IsRedirect(QNetworkReply* pReply);
    // The request that goes on to the target of the finished redirect pReply;
    // false when the reply is the request's answer (a refused redirect is
    // then recorded in data as its outcome).
    static bool NextRequest(QNetworkReply* pReply, QtNetworkRequestData& data, QUrl& target,
                            QNetworkRequest& request, QNetworkAccessManager::Operation& operation);
    // The outcome of a finished reply: the time-out, the redirect refused, or its error.
    static HRESULT OutcomeOf(QNetworkReply* pReply, const QtNetworkRequestData& data);

private:
    // The request to send to target after the redirect pReply; false when
    // none may go there.
    static bool RedirectRequest(QNetworkReply* pReply, const QtNetworkRequestData& data, const QUrl& target,
                                QNetworkRequest& request, QNetworkAccessManager::Operation& operation);
};

} // namespace appfw::net
