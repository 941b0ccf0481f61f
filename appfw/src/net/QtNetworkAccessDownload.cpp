#include <QNetworkReply>
#include <QTimer>

#include "net/QtNetworkAccessTask.h"
#include "net/QtNetworkReplySignalAdapter.h"
#include "net/QtNetworkUtil.h"
#include "net/QtRedirectRules.h"
#include "net/ReplyHeaders.h"

// The callbacks of a streamed download: the answer's head, its data (held
// back while the listener is not ready), its progress and its end.

namespace appfw::net {


// Only the body of a 2xx answer is download data: the body of an error answer,
// which Qt delivers before it reports the error, is read and dropped, so that it
// never reaches the caller's file. Once a listener has stopped the transfer (a
// non-zero answer), the signals that the abort itself raises are not passed on, so
// the stopping answer stays the outcome.
void QtNetworkAccessTask::OnDownloadReadyRead(QNetworkReply* pReply)
{
    RegistryLock lock(&m_mutex);
    RequestData* pData = GetRequestData(pReply);
    if (pData == nullptr || pData->completed)
        return;
    DeliverDownloadData(pReply, *pData);
}

void QtNetworkAccessTask::OnDownloadProgress(QNetworkReply* pReply, qint64 received, qint64 total)
{
    RegistryLock lock(&m_mutex);
    RequestData* pData = GetRequestData(pReply);
    if (pData == nullptr || pData->completed || !IsSuccessStatus(pReply) || pData->outcome != S_OK)
        return;
    const HRESULT answer = pData->pDownloadListener->OnUpdateProgress(received, total);
    pData->outcome = answer;
    if (answer != S_OK)
        pReply->abort();
}

// The data that arrived before the end, also before a failure, reaches the
// listener before the download completes.
void QtNetworkAccessTask::OnDownloadFinished(QNetworkReply* pReply)
{
    RegistryLock lock(&m_mutex);
    RequestData* pData = GetRequestData(pReply);
    if (pData == nullptr || pData->completed)
        return;
    if (FollowRedirect(pReply, *pData))
        return;
    pData->finishPending = true;
    if (DeliverDownloadData(pReply, *pData))
        CompleteDownload(pReply, *pData);
}

bool QtNetworkAccessTask::DeliverDownloadData(QNetworkReply* pReply, RequestData& data)
{
    data.stopWatch.Restart();
    if (!StartDownloadResponse(pReply, data) || data.completed)
        return true;
    if (pReply->bytesAvailable() <= 0)
        return true;
    if (!IsSuccessStatus(pReply) || data.outcome != S_OK)
    {
        data.bodyReceived += pReply->readAll().size();
        return true;
    }
    // Data left in the reply holds the connection back once Qt's read buffer
    // is full. Qt may still have taken in far more than its read buffer (many
    // megabytes while the listener waits): it is handed over in pieces of at
    // most the read buffer's size, each only while the listener is ready, so
    // that neither a copy of all of it nor the listener's queue grows with it.
    while (pReply->bytesAvailable() > 0)
    {
        if (data.pDownloadControl != nullptr && data.pDownloadControl->IsReadyForData() == S_FALSE)
        {
            ScheduleDelivery(data);
            return false;
        }
        // Read into the task's own buffer rather than take over a block of
        // Qt's: such a block may still be shared with Qt's network thread,
        // which frees it once the last owner let go, by counts that the
        // thread sanitizer does not see.
        if (m_pReadBuffer == nullptr)
            m_pReadBuffer = std::make_unique<char[]>(kDownloadReadBufferSize);
        const qint64 size = pReply->read(m_pReadBuffer.get(), kDownloadReadBufferSize);
        if (size <= 0)
            return true;
        data.bodyReceived += size;
        const HRESULT answer =
            data.pDownloadListener->OnDataRecieved(m_pReadBuffer.get(), static_cast<int>(size), GetRequestId(pReply));
        data.outcome = answer;
        if (answer != S_OK)
        {
            pReply->abort();
            return true;
        }
    }
    return true;
}

// The listener's control sees the head of the answer once, before its body; a
// refusal ends the transfer as a refused piece of data would. False when refused.
bool QtNetworkAccessTask::StartDownloadResponse(QNetworkReply* pReply, RequestData& data)
{
    if (data.headSeen || data.pDownloadControl == nullptr || data.outcome != S_OK)
        return true;
    const int status = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The head of a redirect is not the answer's: the request goes on.
    if (status == 0 || QtRedirectRules::IsRedirect(pReply))
        return true;
    data.headSeen = true;
    const ReplyHeaders headers(*pReply);
    const HRESULT answer = data.pDownloadControl->OnResponseStarted(status, headers.Data(), headers.Count());
    if (answer == S_OK)
        return true;
    data.outcome = answer;
    pReply->abort();
    return false;
}

// While data is held back the caller's inactivity limit does not run: the wait
// is the listener's, not the server's.
void QtNetworkAccessTask::ScheduleDelivery(RequestData& data)
{
    data.stopWatch.Restart();
    if (data.deliveryScheduled)
        return;
    data.deliveryScheduled = true;
    QtNetworkReplySignalAdapter* pAdapter = data.pAdapter;
    QTimer::singleShot(kHeldDataRetryMs, pAdapter, [this, pAdapter]() {
        if (QNetworkReply* pReply = pAdapter->Reply())
            OnDeliveryDue(pReply);
    });
}

void QtNetworkAccessTask::OnDeliveryDue(QNetworkReply* pReply)
{
    RegistryLock lock(&m_mutex);
    RequestData* pData = GetRequestData(pReply);
    if (pData == nullptr || pData->completed)
        return;
    pData->deliveryScheduled = false;
    if (DeliverDownloadData(pReply, *pData) && pData->finishPending)
        CompleteDownload(pReply, *pData);
}

void QtNetworkAccessTask::CompleteDownload(QNetworkReply* pReply, RequestData& data)
{
    if (data.completed)
        return;
    if (data.outcome == S_OK)
        data.bodyCut = QtNetworkUtil::MarkCutBody(pReply, data.bodyReceived);
    SetStatus(data.pResponse, pReply);
    if (data.outcome != S_FALSE)
    {
        data.outcome = QtRedirectRules::OutcomeOf(pReply, data);
        if (FAILED(data.outcome))
            m_rebuild = true;
    }
    data.completed = true;
    ReleaseRetiredManagers();
}

} // namespace appfw::net
