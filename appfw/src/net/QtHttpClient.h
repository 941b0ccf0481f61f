#pragma once

#include <cstdint>
#include <future>
#include <optional>
#include <thread>

#include "appfw/net/IHttpDownloadControl.h"
#include "net/HttpClient.h"

class QEventLoop;

namespace appfw::net {

class QtNetworkAccessTask;

// The HTTP transport on Qt Network. Every network object lives on the client's own
// worker thread; callers hand their requests over with a blocking queued call and
// poll for completion. The hooks must not be called on the worker thread itself,
// and the client must not be destroyed there.
//
// The worker is a thread of our own (not a QThread, whose wait() returns before
// the thread has run its exit handlers): the destructor joins it, so that nothing
// of it still runs when the process goes on to exit(); only a worker that Qt
// holds inside its own processing is left to end by itself, and the process
// waits for it when it exits (LeftWorkers).
class QtHttpClient : public HttpClient
{
public:
    QtHttpClient();
    ~QtHttpClient() override;

    static Unknown* CreateInstance(IUnknown* pOuter, HRESULT* pHr);

protected:
    HRESULT OnSendRequest(IHttpRequest* pRequest, IHttpResponse* pResponse, int timeout) override;
    HRESULT OnAbortRequest(unsigned long long requestId) override;
    HRESULT OnDownload(IHttpRequest* pRequest, IHttpResponse* pResponse, IHttpDownloadEventListener* pListener,
                       int timeout) override;
    HRESULT OnUpload(IHttpRequest* pRequest, IHttpResponse* pResponse, IHttpUploadEventListener* pListener) override;

private:
    // Runs the worker's event loop until the destructor ends it, then clears up
    // what the worker leaves on its thread.
    void RunWorker(std::promise<void>& started);
    template <class Start>
    HRESULT StartAndWait(Start start, std::optional<int> limitMs, IHttpDownloadControl* pControl = nullptr);
    bool IsWorkerThread() const;

    std::thread m_thread;
    std::future<void> m_ended;   // ready once the worker has cleared up
    QtNetworkAccessTask* m_pTask = nullptr;
    QEventLoop* m_pLoop = nullptr;
};

} // namespace appfw::net
