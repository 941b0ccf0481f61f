#include "net/QtHttpClient.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "appfw/net/NetworkErrors.h"
#include "net/ClientSettingsSnapshot.h"
#include "net/HeldWorkerProbe.h"
#include "net/LeftWorkerLimit.h"
#include "net/QtHttpWorker.h"
#include "net/QtNetworkAccessTask.h"
#include "net/QtWorkerCallQueue.h"
#include "net/StopWatch.h"

namespace appfw::net {

namespace {

// How long a plain request may go without receiving a byte when its caller
// sets no time-out: long enough for a distant or busy service, short enough that
// a connection that went dead does not hold its caller for long.
constexpr int kDefaultSilenceLimitMs = 10000;
// How long a worker may leave a request untaken, or a ping unanswered, before
// it counts as held (by Qt, inside its own processing).
constexpr int kWorkerHeldMs = 2000;
// How long a request looks whether a worker known to be held is free again.
constexpr int kKnownHeldLookMs = 100;
// How long a request waits at least for a fresh worker to take it up before
// it gives up with the held-worker code.
constexpr int kWorkerTakeUpLimitMs = 10000;
// How long a stopped download waits for its aborted reply to finish.
constexpr int kStoppedReplyLimitMs = 1000;
// How long the destructor waits for its worker to end; one that has not by
// then is left to end by itself (LeftWorkerHandoff).
constexpr auto kWorkerEndLimit = std::chrono::milliseconds(1000);

// A request timed out before its answer's head says so as its reason phrase.
void SayTimedOut(IHttpResponse* pResponse, int limitMs)
{
    int status = 0;
    if (pResponse != nullptr && SUCCEEDED(pResponse->GetStatusCode(&status)) && status == 0)
        pResponse->SetReasonPhrase(("No answer within " + std::to_string(limitMs) + " ms").c_str());
}

void SayWhy(IHttpResponse* pResponse, const std::string& reason)
{
    if (pResponse != nullptr)
        pResponse->SetReasonPhrase(reason.c_str());
}

} // namespace

QtHttpClient::QtHttpClient() : HttpClient("QtHttpClient")
{
    m_pCurrent = std::make_shared<QtHttpWorker>(m_nextRequestId);
}

// No request runs by now, so the worker that takes new requests is the only
// one left; known held, it is not waited for at all.
QtHttpClient::~QtHttpClient()
{
    if (m_pCurrent == nullptr)
        return;
    const auto now = std::chrono::steady_clock::now();
    m_pCurrent->Finish(m_currentHeld ? now : now + kWorkerEndLimit);
    m_pCurrent.reset();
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
    return StartAndWait([=](QtNetworkAccessTask& task, const ClientSettingsSnapshot& settings,
                            uint64_t& requestId) { return task.SendRequest(pRequest, pResponse, settings, requestId); },
                        (timeout > 0) ? timeout : kDefaultSilenceLimitMs, pResponse,
                        [pStop] { return pStop != nullptr && pStop->IsStopRequested() == S_OK; });
}

HRESULT QtHttpClient::OnAbortRequest(unsigned long long requestId)
{
    for (const Worker& pWorker : LiveWorkers())
    {
        if (SUCCEEDED(pWorker->Task().Abort(requestId)))
            break;
    }
    return S_OK;
}

HRESULT QtHttpClient::OnDownload(IHttpRequest* pRequest, IHttpResponse* pResponse,
                                 IHttpDownloadEventListener* pListener, int timeout)
{
    IHttpDownloadControl* pControl = QtNetworkAccessTask::DownloadControlOf(pListener);
    return StartAndWait(
        [=](QtNetworkAccessTask& task, const ClientSettingsSnapshot& settings, uint64_t& requestId) {
            return task.Download(pRequest, pResponse, pListener, settings, requestId);
        },
        timeout, pResponse, [pControl] { return pControl != nullptr && pControl->IsStopRequested() == S_OK; });
}

HRESULT QtHttpClient::OnUpload(IHttpRequest* pRequest, IHttpResponse* pResponse, IHttpUploadEventListener* pListener)
{
    return StartAndWait([=](QtNetworkAccessTask& task, const ClientSettingsSnapshot& settings, uint64_t& requestId) {
        return task.Upload(pRequest, pResponse, pListener, settings, requestId);
    },
                        std::nullopt, pResponse);
}

// Runs start on a worker thread (the caller waits for it), then polls every
// 10 ms until the request has completed or its wait limit has passed (no limit
// without one). Every int is a limit, a negative one included: a download's
// time-out is the caller's value. A request whose caller asks for a stop (a
// download's listener, a plain request's stop control) is ended at the next
// poll. A worker that does not take the request up within a
// while is held: the request goes to a fresh one.
template <class Start>
HRESULT QtHttpClient::StartAndWait(Start start, std::optional<int> limitMs, IHttpResponse* pResponse,
                                   const StopRequested& stopRequested)
{
    // A blocking call from a worker thread to itself would never return.
    if (IsWorkerThread())
        return E_FAIL;

    // The account and proxy are the client's as the request is handed over,
    // whichever worker takes it up and whenever.
    const ClientSettingsSnapshot settings(Credential(), ProxySettings());
    // A stop, or the wait limit, ends the wait for a worker to take the request.
    uint64_t requestId = 0;
    const util::StopWatch waiting;
    bool stopBeforeStart = false;
    const auto run = [&](QtHttpWorker& worker, int64_t giveUpMs) {
        return worker.Calls().RunOnWorker([&]() { return start(worker.Task(), settings, requestId); },
                                         [&]() {
                                             stopBeforeStart = stopRequested && stopRequested();
                                             return stopBeforeStart || waiting.ElapsedMilliseconds() > giveUpMs;
                                         });
    };
    bool knownHeld = false;
    Worker pWorker = CurrentWorker(knownHeld);
    HRESULT hr = run(*pWorker, knownHeld ? kKnownHeldLookMs : kWorkerHeldMs);
    if (hr == S_FALSE && !stopBeforeStart)
    {
        if (!LeaveHeldWorker(pWorker))
        {
            SayWhy(pResponse, "Qt holds the HTTP worker and " + std::to_string(LeftWorkerLimit::kMaxLeftWorkers) +
                                  " left ones, the most a process keeps");
            return AFW_NETWORK_E_WORKERS_HELD;
        }
        pWorker = CurrentWorker(knownHeld);
        hr = run(*pWorker, limitMs ? std::max(*limitMs, kWorkerTakeUpLimitMs) : INT64_MAX);
    }
    else if (knownHeld && hr != S_FALSE)
    {
        std::lock_guard<std::mutex> lock(m_workersMutex);
        if (m_pCurrent == pWorker)
            m_currentHeld = false;
    }
    if (hr == S_FALSE && !stopBeforeStart)
        SayWhy(pResponse, "No HTTP worker took the request up: Qt holds them");
    if (hr == S_FALSE)
        return stopBeforeStart ? S_FALSE : AFW_NETWORK_E_WORKERS_HELD;
    if (FAILED(hr))
        return hr;
    return WaitForRequest(pWorker, requestId, limitMs, pResponse, stopRequested);
}

// The limit counts the silence of the request's server, and after a time-out
// the aborted reply's own time to finish. When the limit passes, a ping tells
// a silent server (the worker answers at once: the request is timed out) from
// a held worker (no answer yet; a late answer: the silence counts from then).
// A worker that leaves the ping unanswered for a while (Qt files the head of
// a hostile answer before anything of it reaches the request) costs the
// request: it is given up with the held-worker code and the reason as its
// reason phrase, and the worker is left, as it is when a stopped request's aborted
// reply does not end within a second. A time-out is reported once the reply
// has ended, or when it does not end within another limit on a free worker.
HRESULT QtHttpClient::WaitForRequest(const Worker& pWorker, uint64_t requestId, std::optional<int> limitMs,
                                     IHttpResponse* pResponse, const StopRequested& stopRequested)
{
    QtNetworkAccessTask& task = pWorker->Task();
    QtNetworkAccessTask::Result result(S_OK, nullptr);
    std::optional<util::StopWatch> stopped;
    std::optional<util::StopWatch> timedOut;
    HeldWorkerProbe probe(pWorker->Calls());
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
            LeaveHeldWorker(pWorker);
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
                    if (probe.WaitingMs() > kWorkerHeldMs)
                    {
                        task.Forget(requestId);
                        LeaveHeldWorker(pWorker);
                        SayWhy(pResponse, "No answer within " + std::to_string(waited) +
                                              " ms: Qt holds the HTTP worker");
                        return AFW_NETWORK_E_WORKERS_HELD;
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

QtHttpClient::Worker QtHttpClient::CurrentWorker(bool& knownHeld)
{
    std::lock_guard<std::mutex> lock(m_workersMutex);
    if (m_pCurrent == nullptr)
        m_pCurrent = std::make_shared<QtHttpWorker>(m_nextRequestId);
    knownHeld = m_currentHeld;
    return m_pCurrent;
}

// The left worker ends once its last request has let it go: its last owner
// finishes it without waiting (~QtHttpWorker).
bool QtHttpClient::LeaveHeldWorker(const Worker& pHeld)
{
    std::lock_guard<std::mutex> lock(m_workersMutex);
    if (m_pCurrent != pHeld)
        return !m_currentHeld;
    if (!pHeld->CountAsLeft())
    {
        m_currentHeld = true;
        return false;
    }
    m_leftWorkers.erase(std::remove_if(m_leftWorkers.begin(), m_leftWorkers.end(),
                                       [](const std::weak_ptr<QtHttpWorker>& pLeft) { return pLeft.expired(); }),
                        m_leftWorkers.end());
    m_leftWorkers.push_back(pHeld);
    m_pCurrent.reset();
    m_currentHeld = false;
    return true;
}

std::vector<QtHttpClient::Worker> QtHttpClient::LiveWorkers()
{
    std::lock_guard<std::mutex> lock(m_workersMutex);
    std::vector<Worker> workers;
    if (m_pCurrent != nullptr)
        workers.push_back(m_pCurrent);
    for (const auto& pLeft : m_leftWorkers)
    {
        if (Worker pWorker = pLeft.lock())
            workers.push_back(std::move(pWorker));
    }
    return workers;
}

bool QtHttpClient::IsWorkerThread()
{
    const std::vector<Worker> workers = LiveWorkers();
    return std::any_of(workers.begin(), workers.end(), [](const Worker& pWorker) { return pWorker->IsOwnThread(); });
}

} // namespace appfw::net
