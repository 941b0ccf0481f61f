#include "net/QtHttpClient.h"

#include <chrono>
#include <optional>
#include <thread>

#include <QThread>

#include "net/QtNetworkAccessTask.h"

namespace appfw::net {

namespace {

constexpr int RequestWaitLimitMs = 1000;

} // namespace

QtHttpClient::QtHttpClient() : HttpClient("QtHttpClient"), m_pThread(new QThread()), m_pTask(new QtNetworkAccessTask(this))
{
    m_pTask->moveToThread(m_pThread);
    m_pThread->start(QThread::InheritPriority);
}

// The worker's replies and managers are destroyed on the worker thread, then the
// thread is told to quit and waited for before the worker object and the thread
// object go.
QtHttpClient::~QtHttpClient()
{
    QtNetworkAccessTask* pTask = m_pTask;
    QMetaObject::invokeMethod(m_pTask, [pTask]() { pTask->Shutdown(); }, Qt::BlockingQueuedConnection);
    m_pThread->quit();
    m_pThread->wait();
    delete m_pTask;
    delete m_pThread;
}

Unknown* QtHttpClient::CreateInstance(IUnknown* /*pOuter*/, HRESULT* pHr)
{
    *pHr = S_OK;
    return new QtHttpClient();
}

HRESULT QtHttpClient::OnSendRequest(IHttpRequest* pRequest, IHttpResponse* pResponse, int timeout)
{
    return StartAndWait(
        [=](uint64_t& requestId) { return m_pTask->SendRequest(pRequest, pResponse, requestId, timeout); },
        RequestWaitLimitMs);
}

HRESULT QtHttpClient::OnAbortRequest(unsigned long long requestId)
{
    m_pTask->Abort(requestId);
    return S_OK;
}

HRESULT QtHttpClient::OnDownload(IHttpRequest* pRequest, IHttpResponse* pResponse,
                                 IHttpDownloadEventListener* pListener, int timeout)
{
    return StartAndWait(
        [=](uint64_t& requestId) { return m_pTask->Download(pRequest, pResponse, pListener, requestId); }, timeout);
}

HRESULT QtHttpClient::OnUpload(IHttpRequest* pRequest, IHttpResponse* pResponse, IHttpUploadEventListener* pListener)
{
    return StartAndWait(
        [=](uint64_t& requestId) { return m_pTask->Upload(pRequest, pResponse, pListener, requestId); },
        std::nullopt);
}

// Runs start on the worker thread, then polls every 10 ms until the request has
// completed or its wait limit has passed (no limit without one). Every int is a
// limit, a negative one included: a download's time-out is the caller's value.
template <class Start>
HRESULT QtHttpClient::StartAndWait(Start start, std::optional<int> limitMs)
{
    // A blocking call from the worker thread to itself would never return.
    if (IsWorkerThread())
        return E_FAIL;

    uint64_t requestId = 0;
    HRESULT hr = E_FAIL;
    QMetaObject::invokeMethod(
        m_pTask, [&]() { hr = start(requestId); }, Qt::BlockingQueuedConnection);
    if (FAILED(hr))
        return hr;

    QtNetworkAccessTask::Result result(S_OK, nullptr);
    for (;;)
    {
        hr = limitMs ? m_pTask->WaitForRequestCompletion(requestId, result, *limitMs)
                     : m_pTask->WaitForRequestCompletion(requestId, result);
        if (hr != S_FALSE)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return (hr == AFW_E_NOT_FOUND) ? hr : std::get<0>(result);
}

bool QtHttpClient::IsWorkerThread() const
{
    return QThread::currentThread() == m_pThread;
}

} // namespace appfw::net
