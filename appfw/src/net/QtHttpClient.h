#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "net/HttpClient.h"

namespace appfw::net {

class QtHttpWorker;

// The HTTP transport on Qt Network. Every network object lives on a worker
// thread of the client; callers hand their requests over with a blocking
// queued call and poll for completion. The hooks must not be called on a
// worker thread itself, and the client must not be destroyed there.
//
// Qt may hold a worker for minutes inside its own processing (the head of a
// hostile answer): a request waiting on it is given up once its server's
// silence limit has passed and the worker has not answered a ping for a
// while, and a request that it does not take up within a while goes to a
// fresh worker. Either leaves the held worker to end alone once its last
// request is gone, and the next requests go to the fresh one. The process
// leaves a bounded number of held workers (LeftWorkerLimit): beyond it the
// held worker stays and a request fails at once.
class QtHttpClient : public HttpClient
{
public:
    QtHttpClient();
    ~QtHttpClient() override;

    static Unknown* CreateInstance(IUnknown* pOuter, HRESULT* pHr);

protected:
    HRESULT OnSendRequest(IHttpRequest* pRequest, IHttpResponse* pResponse, int timeout,
                          IHttpStopControl* pStop) override;
    HRESULT OnAbortRequest(unsigned long long requestId) override;
    HRESULT OnDownload(IHttpRequest* pRequest, IHttpResponse* pResponse, IHttpDownloadEventListener* pListener,
                       int timeout) override;
    HRESULT OnUpload(IHttpRequest* pRequest, IHttpResponse* pResponse, IHttpUploadEventListener* pListener) override;

private:
    typedef std::shared_ptr<QtHttpWorker> Worker;
    // Whether the caller's stop has come; empty for a request without one.
    using StopRequested = std::function<bool()>;

    template <class Start>
    HRESULT StartAndWait(Start start, std::optional<int> limitMs, IHttpResponse* pResponse,
                         const StopRequested& stopRequested = nullptr);
    // Polls the request until it has completed, its server has been silent
    // beyond limitMs (no limit without one) or it is stopped; a request given
    // up says why in pResponse's reason phrase.
    HRESULT WaitForRequest(const Worker& pWorker, uint64_t requestId, std::optional<int> limitMs,
                           IHttpResponse* pResponse, const StopRequested& stopRequested);
    // The worker that takes new requests, made when there is none; knownHeld
    // tells whether a request found it held and could not leave it.
    Worker CurrentWorker(bool& knownHeld);
    // Leaves pHeld, if it still takes new requests, to end alone once its
    // requests are gone; the next request gets a fresh worker. At the
    // process's bound it stays, known held. False when the worker that takes
    // new requests is known held.
    bool LeaveHeldWorker(const Worker& pHeld);
    // Every worker that a request may still run on.
    std::vector<Worker> LiveWorkers();
    bool IsWorkerThread();

    std::atomic<uint64_t> m_nextRequestId{1};
    std::mutex m_workersMutex;   // guards the workers below
    Worker m_pCurrent;
    bool m_currentHeld = false;
    std::vector<std::weak_ptr<QtHttpWorker>> m_leftWorkers;   // while requests still wait on them
};

} // namespace appfw::net
