/*
 * Turns a finished redirect reply into the next request of the same registry entry, so the request
 * id that the caller holds stays valid across hops. The finished callbacks call it first and
 * complete the request only when it returns false.
 */
#include <QNetworkReply>

#include "net/QtNetworkAccessTask.h"
#include "net/QtNetworkReplySignalAdapter.h"
#include "net/QtNetworkUtil.h"
#include "net/QtRedirectRules.h"

// The worker sends a request on to where its redirect points, by the redirect
// rules (QtRedirectRules), on the manager that sent the redirect.

namespace appfw::net {

bool QtNetworkAccessTask::FollowRedirect(QNetworkReply* pReply, RequestData& data)
{
    QUrl target;
    QNetworkRequest request;
    QNetworkAccessManager::Operation operation = QNetworkAccessManager::GetOperation;
    if (!QtRedirectRules::NextRequest(pReply, data, target, request, operation))
        return false;

    // This may be a retired manager: the running entry keeps it alive, and data.pManager stays
    // correct.
    QNetworkAccessManager* pManager = pReply->manager();
    QNetworkReply* pNext = nullptr;
    switch (operation)
    {
    case QNetworkAccessManager::PostOperation: pNext = pManager->post(request, data.body); break;
    case QNetworkAccessManager::PutOperation: pNext = pManager->put(request, data.body); break;
    case QNetworkAccessManager::DeleteOperation: pNext = pManager->deleteResource(request); break;
    case QNetworkAccessManager::HeadOperation: pNext = pManager->head(request); break;
    default: pNext = pManager->get(request); break;
    }
    if (pReply->readBufferSize() > 0)
        pNext->setReadBufferSize(pReply->readBufferSize());
    --data.redirectsLeft;
    // Sticky: going from origin A to B and back to A leaves it true.
    data.leftOrigin = data.leftOrigin || !QtNetworkUtil::IsSameOrigin(data.origin, target);
    data.headSeen = false;
    // Comes last, since it schedules the old adapter for deletion.
    ReplaceReply(data, data.pAdapter->ForReply(pNext));
    return true;
}

} // namespace appfw::net
