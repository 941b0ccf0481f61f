#include "net/QtHttpClient.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "appfw/net/NetworkErrors.h"
#include "net/HeldWorkerProbe.h"
#include "net/QtHttpWorker.h"
#include "net/QtNetworkAccessTask.h"
#include "net/StopWatch.h"

namespace appfw::net {

namespace {

// How long a plain request may go without receiving a byte when its caller
// sets no time-out: long enough for a distant or busy service, short enough that
// a connection that went dead does not hold its caller for long.
constexpr int kDefaultSilenceLimitMs = 10000;
// How long a worker may leave a request untaken before it counts as held (by
// Qt, inside its own processing): the request then goes to another worker.
constexpr int kWorkerHeldMs = 2000;
// How long a request waits at least for the other worker to take it up before
// it gives up with the time-out code.
constexpr int kWorkerTakeUpLimitMs = 10000;
// How long a stopped download waits for its aborted reply to finish.
constexpr int kStoppedReplyLimitMs = 1000;
// How long the destructor waits for the workers to end; one that has not by
// then is left to end by itself (LeftWorkerHandoff).
constexpr auto kWorkerEndLimit = std::chrono::milliseconds(1000);

// A request timed out before its answer's head says so as its reason phrase.
void SayTimedOut(IHttpResponse* pResponse, int limitMs)
{
    int status = 0;
    if (pResponse != nullptr && SUCCEEDED(pResponse->GetStatusCode(&status)) && status == 0)
        pResponse->SetReasonPhrase(("No answer within " + std::to_string(limitMs) + " ms").c_str());
}

} // namespace

QtHttpClient::QtHttpClient() : HttpClient("QtHttpClient")
{
    m_workers[0] = new QtHttpWorker(this, m_nextRequestId);
}

// A worker that Qt holds is not waited for beyond a moment: it ends on its own
// once Qt lets go.
QtHttpClient::~QtHttpClient()
{
    const auto deadline = std::chrono::steady_clock::now() + kWorkerEndLimit;
    for (auto& pWorker : m_workers)
    {
        if (pWorker != nullptr)
            pWorker.load()->Finish(deadline);
    }
    for (auto& pWorker : m_workers)
        delete pWorker.exchange(nullptr);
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
HRESULT QtHttpClient::OnSendRequest(IHttpRequest* pRequest, IHttpResponse* pResponse, int timeout,
                                    IHttpStopControl* pStop)
{
    return StartAndWait([=](QtNetworkAccessTask& task,
                            uint64_t& requestId) { return task.SendRequest(pRequest, pResponse, requestId); },
                        (timeout > 0) ? timeout : kDefaultSilenceLimitMs, pResponse,
                        [pStop] { return pStop != nullptr && pStop->IsStopRequested() == S_OK; });
}

HRESULT QtHttpClient::OnAbortRequest(unsigned long long requestId)
{
    for (auto& pWorker : m_workers)
    {
        QtHttpWorker* pCurrent = pWorker;
        if (pCurrent != nullptr && SUCCEEDED(pCurrent->Task().Abort(requestId)))
            break;
    }
    return S_OK;
}

HRESULT QtHttpClient::OnDownload(IHttpRequest* pRequest, IHttpResponse* pResponse,
                                 IHttpDownloadEventListener* pListener, int timeout)
{
    IHttpDownloadControl* pControl = QtNetworkAccessTask::DownloadControlOf(pListener);
    return StartAndWait(
        [=](QtNetworkAccessTask& task, uint64_t& requestId) {
            return task.Download(pRequest, pResponse, pListener, requestId);
        },
        timeout, pResponse, [pControl] { return pControl != nullptr && pControl->IsStopRequested() == S_OK; });
}

HRESULT QtHttpClient::OnUpload(IHttpRequest* pRequest, IHttpResponse* pResponse, IHttpUploadEventListener* pListener)
{
    return StartAndWait([=](QtNetworkAccessTask& task,
                            uint64_t& requestId) { return task.Upload(pRequest, pResponse, pListener, requestId); },
                        std::nullopt, pResponse);
}

// Runs start on a worker thread (the caller waits for it), then polls every
// 10 ms until the request has completed or its wait limit has passed (no limit
// without one). Every int is a limit, a negative one included: a download's
// time-out is the caller's value. A request whose caller asks for a stop (a
// download's listener, a plain request's stop control) is ended at the next poll.
template <class Start>
HRESULT QtHttpClient::StartAndWait(Start start, std::optional<int> limitMs, IHttpResponse* pResponse,
                                   const StopRequested& stopRequested)
{
    // A blocking call from a worker thread to itself would never return.
    if (IsWorkerThread())
        return E_FAIL;

    // A stop, or the wait limit, ends the wait for a worker to take the request.
    uint64_t requestId = 0;
    const util::StopWatch waiting;
    bool stopBeforeStart = false;
    const auto run = [&](QtHttpWorker& worker, int64_t giveUpMs) {
        return worker.Task().RunOnWorker([&]() { return start(worker.Task(), requestId); },
                                         [&]() {
                                             stopBeforeStart = stopRequested && stopRequested();
                                             return stopBeforeStart || waiting.ElapsedMilliseconds() > giveUpMs;
                                         });
    };
    QtHttpWorker* pWorker = &CurrentWorker();
    HRESULT hr = run(*pWorker, kWorkerHeldMs);
    if (hr == S_FALSE && !stopBeforeStart)
    {
        pWorker = ReplaceHeldWorker(*pWorker);
        hr = run(*pWorker, limitMs ? std::max(*limitMs, kWorkerTakeUpLimitMs) : INT64_MAX);
    }
    if (hr == S_FALSE && !stopBeforeStart && pResponse != nullptr)
        pResponse->SetReasonPhrase("No HTTP worker took the request up: Qt holds them");
    if (hr == S_FALSE)
        return stopBeforeStart ? S_FALSE : AFW_NETWORK_E_REQUEST_TIMEOUT;
    if (FAILED(hr))
        return hr;
    return WaitForRequest(*pWorker, requestId, limitMs, pResponse, stopRequested);
}

// The limit counts the silence of the request's server, and after a time-out
// the aborted reply's own time to finish. When the limit passes, a ping tells
// a silent server (the worker answers at once: the request is timed out) from
// a held worker (no answer yet; a late answer: the silence counts from then).
// A worker held beyond the limit again (by the head of a hostile answer, which
// Qt files before anything of it reaches the request) costs the request: it is
// given up with the time-out code and the reason as its reason phrase. A
// time-out is reported once the reply has ended, or when it does not end within
// another limit on a free worker.
HRESULT QtHttpClient::WaitForRequest(QtHttpWorker& worker, uint64_t requestId, std::optional<int> limitMs,
                                     IHttpResponse* pResponse, const StopRequested& stopRequested)
{
    QtNetworkAccessTask& task = worker.Task();
    QtNetworkAccessTask::Result result(S_OK, nullptr);
    std::optional<util::StopWatch> stopped;
    std::optional<util::StopWatch> timedOut;
    HeldWorkerProbe probe(task);
    HRESULT hr = S_FALSE;
    for (;;)
    {
        if (!stopped && stopRequested && stopRequested() && SUCCEEDED(task.Stop(requestId)))
            stopped.emplace();
        hr = task.WaitForRequestCompletion(requestId, result);
        if (hr != S_FALSE)
            break;
        if (stopped && stopped->ElapsedMilliseconds() > kStoppedReplyLimitMs)
        {
            // The aborted reply does not finish: its worker is held inside Qt.
            task.Forget(requestId);
            return S_FALSE;
        }
        if (limitMs && !stopped)
        {
            const int64_t waited = timedOut ? timedOut->ElapsedMilliseconds() : task.SilenceMs(requestId);
            if (waited <= *limitMs)
            {
                probe.Reset();
            }
            else
            {
                switch (probe.Look())
                {
                case HeldWorkerProbe::Answer::Free:
                    if (timedOut)
                    {
                        task.Forget(requestId);
                        SayTimedOut(pResponse, *limitMs);
                        return AFW_NETWORK_E_REQUEST_TIMEOUT;
                    }
                    task.TimeOut(requestId);
                    timedOut.emplace();
                    break;
                case HeldWorkerProbe::Answer::Freed:
                    if (timedOut)
                        timedOut->Restart();
                    else
                        task.RestartSilence(requestId);
                    break;
                case HeldWorkerProbe::Answer::Waiting:
                    if (waited > 2 * static_cast<int64_t>(*limitMs))
                    {
                        task.Forget(requestId);
                        if (pResponse != nullptr)
                            pResponse->SetReasonPhrase(
                                ("No answer within " + std::to_string(waited) + " ms: Qt holds the HTTP worker")
                                    .c_str());
                        return AFW_NETWORK_E_REQUEST_TIMEOUT;
                    }
                    break;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (hr != AFW_E_NOT_FOUND && std::get<0>(result) == AFW_NETWORK_E_REQUEST_TIMEOUT && limitMs)
        SayTimedOut(pResponse, *limitMs);
    return (hr == AFW_E_NOT_FOUND) ? hr : std::get<0>(result);
}

QtHttpWorker& QtHttpClient::CurrentWorker() const
{
    return *m_workers[m_current];
}

QtHttpWorker* QtHttpClient::ReplaceHeldWorker(QtHttpWorker& held)
{
    std::lock_guard<std::mutex> lock(m_workersMutex);
    const int current = m_current;
    if (m_workers[current] != &held)
        return m_workers[current];
    const int other = 1 - current;
    if (m_workers[other] == nullptr)
        m_workers[other] = new QtHttpWorker(this, m_nextRequestId);
    m_current = other;
    return m_workers[other];
}

bool QtHttpClient::IsWorkerThread() const
{
    for (const auto& pWorker : m_workers)
    {
        const QtHttpWorker* pCurrent = pWorker;
        if (pCurrent != nullptr && pCurrent->IsOwnThread())
            return true;
    }
    return false;
}

} // namespace appfw::net
