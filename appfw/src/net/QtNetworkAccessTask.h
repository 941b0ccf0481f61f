#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QRecursiveMutex>

#include "appfw/net/IHttpRequest.h"
#include "net/QtNetworkRequestData.h"
#include "net/TsanVisibleLocker.h"

class QAuthenticator;
class QNetworkReply;

namespace appfw::net {

class NetworkCredential;
class NetworkProxySettings;
class QtNetworkReplySignalAdapter;
struct ClientSettingsSnapshot;

// The worker of a Qt HTTP client. It lives on the client's worker thread, which
// runs its methods (handed over through the worker's call queue), every reply
// signal and every callback. Callers wait for their requests in its registry.
class QtNetworkAccessTask : public QObject
{
    Q_OBJECT

public:
    typedef QtNetworkRequestData RequestData;
    typedef std::tuple<HRESULT, IHttpResponse*> Result;

    // Request ids come from nextRequestId, shared by the client's workers.
    explicit QtNetworkAccessTask(std::atomic<uint64_t>& nextRequestId);
    ~QtNetworkAccessTask() override;

    // Worker thread: start a request with the settings its caller handed
    // over and register it.
    HRESULT SendRequest(IHttpRequest* pIRequest, IHttpResponse* pIResponse, const ClientSettingsSnapshot& settings,
                        uint64_t& requestId);
    HRESULT Download(IHttpRequest* pIRequest, IHttpResponse* pIResponse, IHttpDownloadEventListener* pIListener,
                     const ClientSettingsSnapshot& settings, uint64_t& requestId);
    HRESULT Upload(IHttpRequest* pIRequest, IHttpResponse* pIResponse, IHttpUploadEventListener* pIListener,
                   const ClientSettingsSnapshot& settings, uint64_t& requestId);
    // The optional control of a download listener, borrowed like the listener
    // itself (which lives until the download has returned); null without one.
    static IHttpDownloadControl* DownloadControlOf(IHttpDownloadEventListener* pListener);
    // Worker thread: destroys every reply and manager before the thread ends.
    void Shutdown();

    // Registry, guarded by the recursive mutex (QtNetworkAccessRegistry.cpp).
    uint64_t RegisterRequest(QtNetworkReplySignalAdapter* pAdapter, IHttpResponse* pResponse,
                             IHttpDownloadEventListener* pDownloadListener, IHttpUploadEventListener* pUploadListener);
    RequestData* GetRequestData(QNetworkReply* pReply);
    // The request goes on with the reply of pAdapter; the reply before is
    // ended and forgotten.
    void ReplaceReply(RequestData& data, QtNetworkReplySignalAdapter* pAdapter);
    uint64_t GetRequestId(QNetworkReply* pReply);
    // 0 done (result filled, entry erased), 1 still running, AFW_E_NOT_FOUND for an
    // unknown id.
    HRESULT WaitForRequestCompletion(uint64_t requestId, Result& result);
    // Aborts a request whose wait limit has passed: it completes with
    // AFW_NETWORK_E_REQUEST_TIMEOUT, and the manager is rebuilt.
    HRESULT TimeOut(uint64_t requestId);
    // Milliseconds since the request last received anything; -1 for an unknown id.
    int64_t SilenceMs(uint64_t requestId);
    // Counts the request's silence from now: a held worker kept it from receiving.
    void RestartSilence(uint64_t requestId);
    HRESULT Abort(uint64_t requestId);
    // Ends a running download as its listener's stop answer (1) would.
    HRESULT Stop(uint64_t requestId);
    // Drops a request whose reply does not finish (its worker is held inside
    // Qt): no callback reaches its listener or response afterwards, and the
    // manager is rebuilt before the next request.
    void Forget(uint64_t requestId);

    // Worker thread: the manager for a request's settings
    // (QtNetworkAccessManagers.cpp).
    QNetworkAccessManager* GetManager(const ClientSettingsSnapshot& settings);

private:
    static constexpr qint64 kDownloadReadBufferSize = 256 * 1024;
    // Redirects one download follows: a file is at most a hop or two from its
    // link, and a redirect loop costs its caller this many requests per attempt.
    static constexpr int kDownloadRedirectLimit = 5;
    // How soon data that a listener held back is offered again.
    static constexpr int kHeldDataRetryMs = 5;

    typedef std::map<uint64_t, RequestData>::iterator Entry;
    typedef TsanVisibleLocker<QRecursiveMutex> RegistryLock;

    HRESULT CheckRebuild();
    QNetworkRequest BuildRequest(IHttpRequest* pIRequest);
    // Lets the connections that may carry this request send its body at once.
    static void PrepareBodyConnections(const QNetworkRequest& request, QNetworkAccessManager* pManager);
    // The entry of a running request; end for an unknown id or one let go.
    Entry Find(uint64_t requestId);
    void TakeResult(Entry entry, Result& result);
    // A caller lets its request go; the worker erases what is let go.
    void LetGo(Entry entry);
    Q_INVOKABLE void EraseLetGo();
    void RetireManager(QNetworkAccessManager* pManager);
    void ReleaseRetiredManagers();
    static void RequestAbort(QtNetworkReplySignalAdapter* pAdapter);
    static void Authenticate(const NetworkCredential& credential, QNetworkReply* pReply,
                             QAuthenticator* pAuthenticator);
    static bool IsSuccessStatus(QNetworkReply* pReply);
    static void SetStatus(IHttpResponse* pResponse, QNetworkReply* pReply);

    void OnRequestReadyRead(QNetworkReply* pReply);
    void OnRequestFinished(QNetworkReply* pReply);
    // Streamed downloads (QtNetworkAccessDownload.cpp).
    void OnDownloadReadyRead(QNetworkReply* pReply);
    void OnDownloadProgress(QNetworkReply* pReply, qint64 received, qint64 total);
    void OnDownloadFinished(QNetworkReply* pReply);
    // Hands what the reply holds to the listener (its head first); false while
    // the listener holds the data back, when a new attempt is scheduled.
    bool DeliverDownloadData(QNetworkReply* pReply, RequestData& data);
    bool StartDownloadResponse(QNetworkReply* pReply, RequestData& data);
    void ScheduleDelivery(RequestData& data);
    void OnDeliveryDue(QNetworkReply* pReply);
    void CompleteDownload(QNetworkReply* pReply, RequestData& data);
    void OnUploadProgress(QNetworkReply* pReply, qint64 sent, qint64 total);
    void OnUploadFinished(QNetworkReply* pReply);
    // Sends the request on to the target of a finished redirect, as
    // QtRedirectRules allow (QtNetworkAccessRedirect.cpp); true when a new
    // reply has taken the request over, false when the reply is the
    // request's answer (a refused redirect is then its outcome).
    bool FollowRedirect(QNetworkReply* pReply, RequestData& data);

    QNetworkAccessManager* m_pManager = nullptr;
    std::shared_ptr<const NetworkCredential> m_pCredential;
    std::shared_ptr<const NetworkProxySettings> m_pProxySettings;
    std::map<uint64_t, RequestData> m_requests;
    std::unique_ptr<char[]> m_pReadBuffer;   // a download's data on its way to the listener
    std::atomic<uint64_t>& m_nextRequestId;
    QRecursiveMutex m_mutex;
    bool m_rebuild = false;
    std::vector<QNetworkAccessManager*> m_retiredManagers;
};

} // namespace appfw::net
