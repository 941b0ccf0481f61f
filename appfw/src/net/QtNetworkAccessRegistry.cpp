/*
 * Maps request ids to their RequestData and lets two sides reach an entry: callers by id, the
 * worker's reply callbacks by the id stored as a property on the reply. Both go through Find,
 * which hides entries that were let go. A caller polls WaitForRequestCompletion and ends by taking
 * the result or by Forget; the entry is then marked, and a queued EraseLetGo removes it on the
 * worker. Everything shared is guarded by m_mutex, which methods lock again while their callers
 * hold it, so it has to be recursive.
 */
#include <algorithm>
#include <chrono>
#include <thread>

#include <QNetworkReply>

#include "appfw/net/NetworkErrors.h"
#include "net/QtNetworkAccessTask.h"
#include "net/QtNetworkReplySignalAdapter.h"

// The registry of running requests: registration by the worker, waits and
// aborts by the callers. A caller only lets an entry go; the worker erases
// it, so that what Qt may still share with it (a POST body that the upload
// reads, on the worker) is dropped on the thread that uses it, ordered by the
// registry's lock.

namespace appfw::net {

namespace {

const char* const RequestIdProperty = "RequestID";

} // namespace

uint64_t QtNetworkAccessTask::RegisterRequest(QtNetworkReplySignalAdapter* pAdapter, IHttpResponse* pResponse,
                                              IHttpDownloadEventListener* pDownloadListener,
                                              IHttpUploadEventListener* pUploadListener)
{
    RegistryLock lock(&m_mutex);
    const uint64_t requestId = m_nextRequestId++;
    RequestData& data = m_requests[requestId];
    data.pAdapter = pAdapter;
    data.pResponse = pResponse;
    data.pDownloadListener = pDownloadListener;
    data.pUploadListener = pUploadListener;
    data.pManager = pAdapter->Reply()->manager();
    data.origin = pAdapter->Reply()->url();
    // FollowRedirect counts this down by one per hop.
    data.redirectsLeft = pAdapter->Reply()->request().maximumRedirectsAllowed();
    pAdapter->Reply()->setProperty(RequestIdProperty, QVariant::fromValue<qulonglong>(requestId));
    return requestId;
}

// Moves the id from the old reply to the new one under an unchanged registry key. The id is read
// before it is cleared, and the old adapter is disconnected so that late signals of its reply no
// longer reach the entry. The byte count and the silence clock start afresh, as both belong to a
// single reply.
void QtNetworkAccessTask::ReplaceReply(RequestData& data, QtNetworkReplySignalAdapter* pAdapter)
{
    RegistryLock lock(&m_mutex);
    QtNetworkReplySignalAdapter* pOld = data.pAdapter;
    const QVariant requestId = pOld->Reply()->property(RequestIdProperty);
    pOld->Disconnect();
    pOld->Reply()->setProperty(RequestIdProperty, QVariant());
    // Deferred, because this runs inside a callback of the old adapter.
    pOld->deleteLater();
    pAdapter->Reply()->setProperty(RequestIdProperty, requestId);
    data.pAdapter = pAdapter;
    data.bodyReceived = 0;
    data.stopWatch.Restart();
}

// Null for a reply without a live entry. The pointer holds only while the caller keeps the
// registry lock, since erasing happens under the same lock.
QtNetworkAccessTask::RequestData* QtNetworkAccessTask::GetRequestData(QNetworkReply* pReply)
{
    RegistryLock lock(&m_mutex);
    const auto entry = Find(GetRequestId(pReply));
    return (entry == m_requests.end()) ? nullptr : &entry->second;
}

QtNetworkAccessTask::Entry QtNetworkAccessTask::Find(uint64_t requestId)
{
    RegistryLock lock(&m_mutex);
    const auto entry = m_requests.find(requestId);
    return (entry == m_requests.end() || entry->second.letGo) ? m_requests.end() : entry;
}

uint64_t QtNetworkAccessTask::GetRequestId(QNetworkReply* pReply)
{
    RegistryLock lock(&m_mutex);
    return pReply->property(RequestIdProperty).toULongLong();
}

// Does not block: S_FALSE means still running. A result can be taken once; the next call with the
// same id gets AFW_E_NOT_FOUND.
HRESULT QtNetworkAccessTask::WaitForRequestCompletion(uint64_t requestId, Result& result)
{
    RegistryLock lock(&m_mutex);
    const auto entry = Find(requestId);
    if (entry == m_requests.end())
        return AFW_E_NOT_FOUND;
    if (!entry->second.completed)
        return S_FALSE;
    TakeResult(entry, result);
    return S_OK;
}

HRESULT QtNetworkAccessTask::TimeOut(uint64_t requestId)
{
    RegistryLock lock(&m_mutex);
    const auto entry = Find(requestId);
    if (entry == m_requests.end())
        return AFW_E_NOT_FOUND;
    // Set before the abort is queued, so the finished callback already finds the mark. The entry
    // stays until its result is taken or it is forgotten.
    entry->second.timedOut = true;
    RequestAbort(entry->second.pAdapter);
    return S_OK;
}

// Time since the last sign of life: arriving data, a held-back delivery and a followed redirect
// restart the clock. The result is -1 for an unknown id.
int64_t QtNetworkAccessTask::SilenceMs(uint64_t requestId)
{
    RegistryLock lock(&m_mutex);
    const auto entry = Find(requestId);
    return entry == m_requests.end() ? -1 : entry->second.stopWatch.ElapsedMilliseconds();
}

void QtNetworkAccessTask::RestartSilence(uint64_t requestId)
{
    RegistryLock lock(&m_mutex);
    const auto entry = Find(requestId);
    if (entry != m_requests.end())
        entry->second.stopWatch.Restart();
}

void QtNetworkAccessTask::Forget(uint64_t requestId)
{
    RegistryLock lock(&m_mutex);
    const auto entry = Find(requestId);
    if (entry == m_requests.end())
        return;
    // Callbacks that start after this find no entry, so they leave the caller's response and
    // listener alone.
    LetGo(entry);
    m_rebuild = true;
}

HRESULT QtNetworkAccessTask::Abort(uint64_t requestId)
{
    RegistryLock lock(&m_mutex);
    const auto entry = Find(requestId);
    if (entry == m_requests.end())
        return AFW_E_NOT_FOUND;
    RequestAbort(entry->second.pAdapter);
    return S_OK;
}

HRESULT QtNetworkAccessTask::Stop(uint64_t requestId)
{
    RegistryLock lock(&m_mutex);
    const auto entry = Find(requestId);
    if (entry == m_requests.end())
        return AFW_E_NOT_FOUND;
    // S_FALSE is recorded before the abort, so the finished callback keeps it instead of the
    // abort's error and does not ask for a rebuild. A completed request or an earlier listener
    // answer keeps its outcome.
    if (!entry->second.completed && entry->second.outcome == S_OK)
        entry->second.outcome = S_FALSE;
    RequestAbort(entry->second.pAdapter);
    return S_OK;
}

void QtNetworkAccessTask::TakeResult(Entry entry, Result& result)
{
    std::get<0>(result) = entry->second.outcome;
    std::get<1>(result) = entry->second.pResponse;
    LetGo(entry);
}

void QtNetworkAccessTask::LetGo(Entry entry)
{
    entry->second.letGo = true;
    // Called by name, so EraseLetGo must stay invokable through Qt's meta-object system. Several
    // queued calls do no harm: a later one finds nothing left to erase.
    QMetaObject::invokeMethod(this, "EraseLetGo", Qt::QueuedConnection);
}

// The adapter's end deletes the reply, which aborts it if it still runs.
void QtNetworkAccessTask::EraseLetGo()
{
    RegistryLock lock(&m_mutex);
    for (auto entry = m_requests.begin(); entry != m_requests.end();)
    {
        if (!entry->second.letGo)
        {
            ++entry;
            continue;
        }
        entry->second.pAdapter->deleteLater();
        entry = m_requests.erase(entry);
    }
    // LetGo releases no manager itself, so a retired one whose last running request was forgotten
    // goes here.
    ReleaseRetiredManagers();
}

void QtNetworkAccessTask::RetireManager(QNetworkAccessManager* pManager)
{
    RegistryLock lock(&m_mutex);
    m_retiredManagers.push_back(pManager);
    // An idle manager is released at once.
    ReleaseRetiredManagers();
}

// Runs whenever a request completes, entries are erased or a manager is retired. Completed and
// let-go entries do not hold a manager back.
void QtNetworkAccessTask::ReleaseRetiredManagers()
{
    RegistryLock lock(&m_mutex);
    const auto running = [this](QNetworkAccessManager* pManager) {
        return std::any_of(m_requests.begin(), m_requests.end(), [pManager](const auto& entry) {
            return !entry.second.completed && !entry.second.letGo && entry.second.pManager == pManager;
        });
    };
    // Managers still in use move to the front and the rest are released: of A, B and C with a
    // running request on B alone, the list becomes B, and A and C are deleted.
    const auto end = std::partition(m_retiredManagers.begin(), m_retiredManagers.end(), running);
    for (auto it = end; it != m_retiredManagers.end(); ++it)
        (*it)->deleteLater();
    m_retiredManagers.erase(end, m_retiredManagers.end());
}

// The reply lives on the worker thread: the abort is queued to it, and dropped when
// the adapter is gone by then.
void QtNetworkAccessTask::RequestAbort(QtNetworkReplySignalAdapter* pAdapter)
{
    QMetaObject::invokeMethod(pAdapter, "AbortReply", Qt::QueuedConnection);
}
} // namespace appfw::net
