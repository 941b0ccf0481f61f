#include "net/QtHttpClient.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include <QCoreApplication>
#include <QEventLoop>

#include "net/LeftWorkers.h"
#include "net/OpenSslThreadState.h"
#include "appfw/net/NetworkErrors.h"
#include "net/QtNetworkAccessTask.h"
#include "net/StopWatch.h"

namespace appfw::net {

namespace {

// How long a plain request may go without receiving a byte when its caller
// sets no time-out: long enough for a distant or busy service, short enough that
// a connection that went dead does not hold its caller for long.
constexpr int kDefaultSilenceLimitMs = 10000;
// How long a request waits at least for the worker to take it up before it
// gives up with the time-out code: a worker is held this long only inside Qt.
constexpr int kWorkerTakeUpLimitMs = 10000;
// How long a stopped download waits for its aborted reply to finish.
constexpr int kStoppedReplyLimitMs = 1000;
// How long the destructor waits for the worker to end.
constexpr int kWorkerEndLimitMs = 5000;

} // namespace

// The thread starts with the creating thread's scheduling priority (threads
// inherit it).
QtHttpClient::QtHttpClient() : HttpClient("QtHttpClient")
{
    std::promise<void> started;
    std::future<void> ready = started.get_future();
    auto pEnded = std::make_shared<std::promise<void>>();
    m_ended = pEnded->get_future();
    m_thread = std::thread([this, &started, pEnded]() {
        RunWorker(started);
        pEnded->set_value();
    });
    ready.wait();
}

// A worker that Qt holds (the head of a hostile answer can keep it for
// minutes) is not waited for beyond a moment: it ends on its own once Qt lets
// go, touching nothing of this object by then (its requests are all gone),
// and the process waits for it when it exits (LeftWorkers).
QtHttpClient::~QtHttpClient()
{
    QMetaObject::invokeMethod(m_pLoop, "quit", Qt::QueuedConnection);
    if (m_ended.wait_for(std::chrono::milliseconds(kWorkerEndLimitMs)) == std::future_status::ready)
        m_thread.join();
    else
        LeftWorkers::Hold(std::move(m_thread), std::move(m_ended));
}

void QtHttpClient::RunWorker(std::promise<void>& started)
{
    {
        QEventLoop loop;
        QtNetworkAccessTask task(this);
        m_pLoop = &loop;
        m_pTask = &task;
        started.set_value();
        loop.exec();
        // Replies, adapters and managers go on this thread, before it ends.
        task.Shutdown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    OpenSslThreadState::Release();
}

Unknown* QtHttpClient::CreateInstance(IUnknown* /*pOuter*/, HRESULT* pHr)
{
    *pHr = S_OK;
    return new QtHttpClient();
}

// The caller's time-out (or, without one, a default) limits the silence of the
// server: the request's stopwatch restarts with every byte of the answer, so a
// slow but live answer completes. It is the one limit of the request, so that
// a request that runs out of it always ends with the time-out code.
HRESULT QtHttpClient::OnSendRequest(IHttpRequest* pRequest, IHttpResponse* pResponse, int timeout)
{
    return StartAndWait([=](uint64_t& requestId) { return m_pTask->SendRequest(pRequest, pResponse, requestId); },
                        (timeout > 0) ? timeout : kDefaultSilenceLimitMs);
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
        [=](uint64_t& requestId) { return m_pTask->Download(pRequest, pResponse, pListener, requestId); }, timeout,
        QtNetworkAccessTask::DownloadControlOf(pListener));
}

HRESULT QtHttpClient::OnUpload(IHttpRequest* pRequest, IHttpResponse* pResponse, IHttpUploadEventListener* pListener)
{
    return StartAndWait(
        [=](uint64_t& requestId) { return m_pTask->Upload(pRequest, pResponse, pListener, requestId); },
        std::nullopt);
}

// Runs start on the worker thread (the caller waits for it), then polls every
// 10 ms until the request has completed or its wait limit has passed (no limit
// without one). Every int is a limit, a negative one included: a download's
// time-out is the caller's value.
// A download whose listener asks for a stop is ended at the next poll.
template <class Start>
HRESULT QtHttpClient::StartAndWait(Start start, std::optional<int> limitMs, IHttpDownloadControl* pControl)
{
    // A blocking call from the worker thread to itself would never return.
    if (IsWorkerThread())
        return E_FAIL;

    // While the worker is held (Qt may spend minutes on the head of a hostile
    // answer of another request), a stop or the wait limit ends the wait.
    uint64_t requestId = 0;
    const util::StopWatch waiting;
    bool stopBeforeStart = false;
    HRESULT hr = m_pTask->RunOnWorker(
        [&]() { return start(requestId); },
        [&]() {
            stopBeforeStart = pControl != nullptr && pControl->IsStopRequested() == S_OK;
            return stopBeforeStart ||
                   (limitMs && waiting.ElapsedMilliseconds() > std::max(*limitMs, kWorkerTakeUpLimitMs));
        });
    if (hr == S_FALSE)
        return stopBeforeStart ? S_FALSE : AFW_NETWORK_E_REQUEST_TIMEOUT;
    if (FAILED(hr))
        return hr;

    QtNetworkAccessTask::Result result(S_OK, nullptr);
    std::optional<util::StopWatch> stopped;
    for (;;)
    {
        if (pControl != nullptr && !stopped && pControl->IsStopRequested() == S_OK &&
            SUCCEEDED(m_pTask->Stop(requestId)))
            stopped.emplace();
        hr = limitMs ? m_pTask->WaitForRequestCompletion(requestId, result, *limitMs)
                     : m_pTask->WaitForRequestCompletion(requestId, result);
        if (hr != S_FALSE)
            break;
        if (stopped && stopped->ElapsedMilliseconds() > kStoppedReplyLimitMs)
        {
            // The aborted reply does not finish: its worker is held inside Qt.
            m_pTask->Forget(requestId);
            return S_FALSE;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return (hr == AFW_E_NOT_FOUND) ? hr : std::get<0>(result);
}

bool QtHttpClient::IsWorkerThread() const
{
    return std::this_thread::get_id() == m_thread.get_id();
}

} // namespace appfw::net
