#pragma once

#include <cstdint>
#include <optional>

#include "net/HttpClient.h"

class QThread;

namespace appfw::net {

class QtNetworkAccessTask;

// The HTTP transport on Qt Network. Every network object lives on the client's own
// worker thread; callers hand their requests over with a blocking queued call and
// poll for completion. The hooks must not be called on the worker thread itself.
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
    template <class Start>
    HRESULT StartAndWait(Start start, std::optional<int> limitMs);
    bool IsWorkerThread() const;

    QThread* m_pThread;
    QtNetworkAccessTask* m_pTask;
};

} // namespace appfw::net
