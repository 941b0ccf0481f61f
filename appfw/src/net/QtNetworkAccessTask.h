#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QRecursiveMutex>

#include "appfw/net/IHttpDownloadEventListener.h"
#include "appfw/net/IHttpRequest.h"
#include "appfw/net/IHttpResponse.h"
#include "appfw/net/IHttpUploadEventListener.h"
#include "net/StopWatch.h"

class QAuthenticator;
class QNetworkReply;

namespace appfw::net {

class HttpClient;
class NetworkCredential;
class NetworkProxySettings;
class QtNetworkReplySignalAdapter;

// The worker of a Qt HTTP client. It lives on the client's worker thread, which
// runs its methods, every reply signal and every callback. Callers register
// requests through it and wait for them in its registry.
class QtNetworkAccessTask : public QObject
{
    Q_OBJECT

public:
    struct RequestData
    {
        bool completed = false;
        QtNetworkReplySignalAdapter* pAdapter = nullptr;
        HRESULT outcome = S_OK;
        IHttpResponse* pResponse = nullptr;
        IHttpDownloadEventListener* pDownloadListener = nullptr;
        IHttpUploadEventListener* pUploadListener = nullptr;
        util::StopWatch stopWatch;
        // The manager that sent the reply; a replaced manager is kept until its
        // last running reply has finished.
        QNetworkAccessManager* pManager = nullptr;
    };

    typedef std::tuple<HRESULT, IHttpResponse*> Result;

    explicit QtNetworkAccessTask(HttpClient* pClient);
    ~QtNetworkAccessTask() override;

    // Worker thread: start a request and register it.
    HRESULT SendRequest(IHttpRequest* pIRequest, IHttpResponse* pIResponse, uint64_t& requestId, int timeout);
    HRESULT Download(IHttpRequest* pIRequest, IHttpResponse* pIResponse, IHttpDownloadEventListener* pIListener,
                     uint64_t& requestId);
    HRESULT Upload(IHttpRequest* pIRequest, IHttpResponse* pIResponse, IHttpUploadEventListener* pIListener,
                   uint64_t& requestId);
    // Worker thread: destroys every reply and manager before the thread ends.
    void Shutdown();

    // Registry, guarded by the recursive mutex.
    uint64_t RegisterRequest(QtNetworkReplySignalAdapter* pAdapter, IHttpResponse* pResponse,
                             IHttpDownloadEventListener* pDownloadListener, IHttpUploadEventListener* pUploadListener);
    RequestData* GetRequestData(QNetworkReply* pReply);
    uint64_t GetRequestId(QNetworkReply* pReply);
    // 0 done (result filled, entry erased), 1 still running, AFW_E_NOT_FOUND for an
    // unknown id, AFW_NETWORK_E_REQUEST_TIMEOUT when the limit passed.
    HRESULT WaitForRequestCompletion(uint64_t requestId, Result& result);
    HRESULT WaitForRequestCompletion(uint64_t requestId, Result& result, int limitMs);
    HRESULT Abort(uint64_t requestId);

    // Worker thread: the manager for the client's current settings.
    QNetworkAccessManager* GetManager();

private:
    static constexpr qint64 kDownloadReadBufferSize = 1024 * 1024;

    typedef std::map<uint64_t, RequestData>::iterator Entry;

    HRESULT CheckRebuild();
    QNetworkRequest BuildRequest(IHttpRequest* pIRequest, int timeout);
    void TakeResult(Entry entry, Result& result);
    void Erase(Entry entry);
    void RetireManager(QNetworkAccessManager* pManager);
    void ReleaseRetiredManagers();
    static void RequestAbort(QtNetworkReplySignalAdapter* pAdapter);
    static void Authenticate(const NetworkCredential& credential, QNetworkReply* pReply,
                             QAuthenticator* pAuthenticator);
    static bool IsSuccessStatus(QNetworkReply* pReply);
    static void SetStatus(IHttpResponse* pResponse, QNetworkReply* pReply);

    void OnRequestFinished(QNetworkReply* pReply);
    void OnDownloadReadyRead(QNetworkReply* pReply);
    void OnDownloadProgress(QNetworkReply* pReply, qint64 received, qint64 total);
    void OnDownloadFinished(QNetworkReply* pReply);
    void OnUploadProgress(QNetworkReply* pReply, qint64 sent, qint64 total);
    void OnUploadFinished(QNetworkReply* pReply);

    HttpClient* m_pClient;
    QNetworkAccessManager* m_pManager = nullptr;
    std::shared_ptr<NetworkCredential> m_pCredential;
    std::unique_ptr<NetworkProxySettings> m_pProxySettings;
    std::map<uint64_t, RequestData> m_requests;
    uint64_t m_nextRequestId = 1;
    QRecursiveMutex m_mutex;
    bool m_rebuild = false;
    std::vector<QNetworkAccessManager*> m_retiredManagers;
};

} // namespace appfw::net
