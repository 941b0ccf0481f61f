#pragma once

#include <QByteArray>
#include <QUrl>

#include "appfw/ComTypes.h"
#include "appfw/net/IHttpDownloadControl.h"
#include "appfw/net/IHttpDownloadEventListener.h"
#include "appfw/net/IHttpResponse.h"
#include "appfw/net/IHttpUploadEventListener.h"
#include "net/StopWatch.h"

class QNetworkAccessManager;

namespace appfw::net {

class QtNetworkReplySignalAdapter;

// A running request of a Qt HTTP client's worker, in its registry.
struct QtNetworkRequestData
{
    bool completed = false;
    // Its caller has taken its result or forgotten it; the worker erases it.
    bool letGo = false;
    QtNetworkReplySignalAdapter* pAdapter = nullptr;
    HRESULT outcome = S_OK;
    IHttpResponse* pResponse = nullptr;
    IHttpDownloadEventListener* pDownloadListener = nullptr;
    IHttpUploadEventListener* pUploadListener = nullptr;
    util::StopWatch stopWatch;
    // The manager that sent the reply; a replaced manager is kept until its
    // last running reply has finished.
    QNetworkAccessManager* pManager = nullptr;
    // Downloads: the listener's optional control (borrowed like the
    // listener); whether it has seen the answer's head; whether a
    // delivery of held-back data is scheduled; whether the reply finished
    // while its last data was held back.
    IHttpDownloadControl* pDownloadControl = nullptr;
    bool headSeen = false;
    bool deliveryScheduled = false;
    bool finishPending = false;
    // Redirects: the origin the request was sent to; whether a redirect has
    // left it (the request then goes on without anything of the account);
    // how many more may be followed; a redirect refused, which is then the
    // request's outcome.
    QUrl origin;
    bool leftOrigin = false;
    int redirectsLeft = 0;
    QByteArray body;    // of a POST or PUT, sent again on 307 and 308
    HRESULT refusedRedirect = S_OK;
    // Its wait limit has passed: it is aborted and ends timed out.
    bool timedOut = false;
    // The bytes of the current reply's body taken from it; whether a 2xx
    // body ended before the length its head stated.
    qint64 bodyReceived = 0;
    bool bodyCut = false;
};

} // namespace appfw::net
