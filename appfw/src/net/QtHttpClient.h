#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "net/HttpClient.h"

namespace appfw::net {

class QtHttpWorker;

// The HTTP transport on Qt Network. Every network object lives on a worker
// thread of the client; callers hand their requests over with a blocking
// queued call and poll for completion. The hooks must not be called on a
// worker thread itself, and the client must not be destroyed there.
//
// Qt may hold a worker for minutes inside its own processing (the head of a
// hostile answer): a request that the worker does not take up then goes to a
// second worker, which is made for it and from then on takes the new
// requests, and a request waiting on the held worker is given up once the
// worker has been held for its limit beyond its server's silence limit.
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
    // Whether the caller's stop has come; empty for a request without one.
    using StopRequested = std::function<bool()>;

    template <class Start>
    HRESULT StartAndWait(Start start, std::optional<int> limitMs, IHttpResponse* pResponse,
                         const StopRequested& stopRequested = nullptr);
    // Polls the request until it has completed, its server has been silent
    // beyond limitMs (no limit without one) or it is stopped; a request given
    // up says why in pResponse's reason phrase.
    HRESULT WaitForRequest(QtHttpWorker& worker, uint64_t requestId, std::optional<int> limitMs,
                           IHttpResponse* pResponse, const StopRequested& stopRequested);
    // The worker that takes new requests.
    QtHttpWorker& CurrentWorker() const;
    // The worker that takes new requests instead of held, made when there is
    // none yet; null when held is not the one taking them.
    QtHttpWorker* ReplaceHeldWorker(QtHttpWorker& held);
    bool IsWorkerThread() const;

    std::atomic<uint64_t> m_nextRequestId{1};
    std::mutex m_workersMutex;   // serialises the making of the second worker
    std::atomic<QtHttpWorker*> m_workers[2] = {nullptr, nullptr};
    std::atomic<int> m_current{0};
};

} // namespace appfw::net
