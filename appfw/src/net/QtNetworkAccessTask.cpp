#include "net/QtNetworkAccessTask.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <QAuthenticator>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include "appfw/net/HttpRequestHelper.h"
#include "appfw/net/NetworkErrors.h"
#include "appfw/net/NetworkException.h"
#include "net/HttpClient.h"
#include "net/HttpRequest.h"
#include "net/NetworkCredential.h"
#include "net/NetworkProxySettings.h"
#include "net/QtNetworkReplySignalAdapter.h"
#include "net/QtNetworkUtil.h"
#include "net/QtUploadEventCallback.h"
#include "net/ReplyHeaders.h"
#include "net/SocketLowDelay.h"
#include "net/TsanVisibleLocker.h"

namespace appfw::net {

namespace {

const char* const RequestIdProperty = "RequestID";

// The origin (scheme, host, port) of a URL, compared case-insensitively where URLs
// are; ports default by scheme.
bool IsSameOrigin(const QUrl& a, const QUrl& b)
{
    if (!a.isValid() || !b.isValid() || a.scheme().isEmpty() || a.host().isEmpty())
        return false;
    const int defaultPort = (a.scheme() == QLatin1String("https")) ? 443 : 80;
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port(defaultPort) == b.port(defaultPort);
}

// A file name inside the quoted filename parameter of a part header: the quote and
// line breaks are percent-encoded so that no name ends the parameter or the header.
QByteArray QuoteFileName(const QString& fileName)
{
    QByteArray quoted;
    for (const char c : fileName.toUtf8())
    {
        if (c == '"')
            quoted += "%22";
        else if (c == '\r')
            quoted += "%0D";
        else if (c == '\n')
            quoted += "%0A";
        else
            quoted += c;
    }
    return quoted;
}

QByteArray ToByteArray(const std::vector<unsigned char>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

} // namespace

QtNetworkAccessTask::QtNetworkAccessTask(HttpClient* pClient) : m_pClient(pClient) {}

QtNetworkAccessTask::~QtNetworkAccessTask()
{
    Shutdown();
}

HRESULT QtNetworkAccessTask::RunOnWorker(const std::function<HRESULT()>& call)
{
    PendingCall pending{&call, E_FAIL, false};
    {
        std::lock_guard<std::mutex> lock(m_callMutex);
        m_pendingCalls.push_back(&pending);
    }
    QMetaObject::invokeMethod(this, "RunPendingCalls", Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(m_callMutex);
    m_callDone.wait(lock, [&pending]() { return pending.done; });
    return pending.result;
}

void QtNetworkAccessTask::RunPendingCalls()
{
    for (;;)
    {
        PendingCall* pPending = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_callMutex);
            if (m_pendingCalls.empty())
                return;
            pPending = m_pendingCalls.front();
            m_pendingCalls.pop_front();
        }
        const HRESULT result = (*pPending->pCall)();
        {
            std::lock_guard<std::mutex> lock(m_callMutex);
            pPending->result = result;
            pPending->done = true;
        }
        m_callDone.notify_all();
    }
}

HRESULT QtNetworkAccessTask::SendRequest(IHttpRequest* pIRequest, IHttpResponse* pIResponse, uint64_t& requestId)
{
    try
    {
        HRESULT hr = CheckRebuild();
        if (FAILED(hr))
            return hr;
        QNetworkAccessManager* pManager = GetManager();
        const QNetworkRequest request = BuildRequest(pIRequest);

        HttpRequestType type;
        hr = pIRequest->GetRequestType(&type);
        if (FAILED(hr))
            throw NetworkException("Failed to get request type.", hr);
        QNetworkReply* pReply = nullptr;
        switch (type)
        {
        case HttpRequestType::GET: pReply = pManager->get(request); break;
        case HttpRequestType::POST:
            PrepareBodyConnections(request, pManager);
            pReply = pManager->post(request, ToByteArray(HttpRequestHelper::GetContent(pIRequest)));
            break;
        case HttpRequestType::PUT:
            PrepareBodyConnections(request, pManager);
            pReply = pManager->put(request, ToByteArray(HttpRequestHelper::GetContent(pIRequest)));
            break;
        case HttpRequestType::DELETE: pReply = pManager->deleteResource(request); break;
        default: return E_INVALIDARG;
        }

        auto* pAdapter = new QtNetworkReplySignalAdapter(pReply);
        pAdapter->SetReadyReadCallback([this](QNetworkReply* pR) { OnRequestReadyRead(pR); });
        pAdapter->SetFinishedCallback([this](QNetworkReply* pR) { OnRequestFinished(pR); });
        requestId = RegisterRequest(pAdapter, pIResponse, nullptr, nullptr);
        return S_OK;
    }
    catch (const AppFrameworkException& e)
    {
        return e.GetCode();
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
}

HRESULT QtNetworkAccessTask::Download(IHttpRequest* pIRequest, IHttpResponse* pIResponse,
                                      IHttpDownloadEventListener* pIListener, uint64_t& requestId)
{
    try
    {
        HRESULT hr = CheckRebuild();
        if (FAILED(hr))
            return hr;
        QNetworkAccessManager* pManager = GetManager();
        QNetworkRequest request = BuildRequest(pIRequest);
        // A download is stored as the server holds it: Qt would otherwise ask for
        // a compressed body and decode it, and neither its length nor a range
        // would then count the bytes of the file.
        if (!request.hasRawHeader("Accept-Encoding"))
            request.setRawHeader("Accept-Encoding", "identity");
        request.setMaximumRedirectsAllowed(kDownloadRedirectLimit);

        HttpRequestType type;
        hr = pIRequest->GetRequestType(&type);
        if (FAILED(hr))
            throw NetworkException("Failed to get request type.", hr);
        QNetworkReply* pReply = nullptr;
        if (type == HttpRequestType::GET)
            pReply = pManager->get(request);
        else if (type == HttpRequestType::POST)
        {
            PrepareBodyConnections(request, pManager);
            pReply = pManager->post(request, ToByteArray(HttpRequestHelper::GetContent(pIRequest)));
        }
        else
            return E_INVALIDARG;
        // Qt stops reading the socket while this much waits unread, so a slow
        // listener holds the sender back instead of filling memory. Each
        // delivery is at most about this large: a quarter of a megabyte keeps
        // a stream as fast as a megabyte did, and parallel downloads much smaller.
        pReply->setReadBufferSize(kDownloadReadBufferSize);

        auto* pAdapter = new QtNetworkReplySignalAdapter(pReply);
        pAdapter->SetReadyReadCallback([this](QNetworkReply* pR) { OnDownloadReadyRead(pR); });
        pAdapter->SetDownloadProgressCallback(
            [this](QNetworkReply* pR, qint64 received, qint64 total) { OnDownloadProgress(pR, received, total); });
        pAdapter->SetFinishedCallback([this](QNetworkReply* pR) { OnDownloadFinished(pR); });
        requestId = RegisterRequest(pAdapter, pIResponse, pIListener, nullptr);
        RegistryLock lock(&m_mutex);
        m_requests[requestId].pDownloadControl = DownloadControlOf(pIListener);
        return S_OK;
    }
    catch (const AppFrameworkException& e)
    {
        return e.GetCode();
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
}

HRESULT QtNetworkAccessTask::Upload(IHttpRequest* pIRequest, IHttpResponse* pIResponse,
                                    IHttpUploadEventListener* pIListener, uint64_t& requestId)
{
    try
    {
        QNetworkAccessManager* pManager = GetManager();
        // Asks the listener once for its size; the bytes sent are the file's.
        QtUploadEventCallback callback(pIListener);
        callback.open(QIODevice::ReadOnly);

        QNetworkRequest request = BuildRequest(pIRequest);

        int count = 0;
        HRESULT hr = pIRequest->GetFileCount(&count);
        if (SUCCEEDED(hr) && count != 1)
            hr = E_INVALIDARG;
        const char* path = nullptr;
        if (SUCCEEDED(hr))
            hr = pIRequest->GetFile(0, &path);
        if (FAILED(hr))
            throw NetworkException("Failed to Upload configuration ", hr);

        const QString filePath = QString::fromUtf8(path);
        const QFileInfo fileInfo(filePath);
        const QByteArray contentType =
            (fileInfo.suffix().toLower() == QLatin1String("mov")) ? "video/quicktime" : "video/mp4";

        // Qt would send an unreadable file as an empty part, which the service
        // accepts: the upload is refused before anything is sent.
        auto pFile = std::make_unique<QFile>(filePath);
        if (!pFile->open(QIODevice::ReadOnly))
            throw NetworkException(AppFrameworkException::FormatMessage("Failed to open file : FileName=%s", path),
                                   AFW_E_FILE_ACCESS);

        auto* pMultiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setRawHeader("Content-Type", contentType);
        part.setRawHeader("Content-Disposition",
                          "form-data; name=\"file\"; filename=\"" + QuoteFileName(fileInfo.fileName()) + "\"");
        pFile->setParent(pMultiPart);
        part.setBodyDevice(pFile.release());
        pMultiPart->append(part);

        PrepareBodyConnections(request, pManager);
        QNetworkReply* pReply = pManager->post(request, pMultiPart);
        pMultiPart->setParent(pReply);

        auto* pAdapter = new QtNetworkReplySignalAdapter(pReply);
        pAdapter->SetUploadProgressCallback(
            [this](QNetworkReply* pR, qint64 sent, qint64 total) { OnUploadProgress(pR, sent, total); });
        pAdapter->SetFinishedCallback([this](QNetworkReply* pR) { OnUploadFinished(pR); });
        requestId = RegisterRequest(pAdapter, pIResponse, nullptr, pIListener);
        return S_OK;
    }
    catch (const AppFrameworkException& e)
    {
        return e.GetCode();
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
}

// The reference that QueryInterface adds is given back at once: the caller keeps
// the listener alive, and the last reference of a listener must not go on one
// of the client's threads.
IHttpDownloadControl* QtNetworkAccessTask::DownloadControlOf(IHttpDownloadEventListener* pListener)
{
    IHttpDownloadControl* pControl = nullptr;
    if (pListener == nullptr ||
        FAILED(pListener->QueryInterface(IID_IHttpDownloadControl, reinterpret_cast<void**>(&pControl))))
        return nullptr;
    pControl->Release();
    return pControl;
}

void QtNetworkAccessTask::Shutdown()
{
    RegistryLock lock(&m_mutex);
    for (auto& entry : m_requests)
        delete entry.second.pAdapter;
    m_requests.clear();
    for (QNetworkAccessManager* pManager : m_retiredManagers)
        delete pManager;
    m_retiredManagers.clear();
    delete m_pManager;
    m_pManager = nullptr;
}

uint64_t QtNetworkAccessTask::RegisterRequest(QtNetworkReplySignalAdapter* pAdapter, IHttpResponse* pResponse,
                                              IHttpDownloadEventListener* pDownloadListener,
                                              IHttpUploadEventListener* pUploadListener)
{
    RegistryLock lock(&m_mutex);
    const uint64_t requestId = m_nextRequestId;
    RequestData& data = m_requests[requestId];
    data.pAdapter = pAdapter;
    data.pResponse = pResponse;
    data.pDownloadListener = pDownloadListener;
    data.pUploadListener = pUploadListener;
    data.pManager = pAdapter->Reply()->manager();
    pAdapter->Reply()->setProperty(RequestIdProperty, QVariant::fromValue<qulonglong>(requestId));
    ++m_nextRequestId;
    return requestId;
}

QtNetworkAccessTask::RequestData* QtNetworkAccessTask::GetRequestData(QNetworkReply* pReply)
{
    RegistryLock lock(&m_mutex);
    const auto entry = m_requests.find(GetRequestId(pReply));
    return (entry == m_requests.end()) ? nullptr : &entry->second;
}

uint64_t QtNetworkAccessTask::GetRequestId(QNetworkReply* pReply)
{
    RegistryLock lock(&m_mutex);
    return pReply->property(RequestIdProperty).toULongLong();
}

HRESULT QtNetworkAccessTask::WaitForRequestCompletion(uint64_t requestId, Result& result)
{
    RegistryLock lock(&m_mutex);
    const auto entry = m_requests.find(requestId);
    if (entry == m_requests.end())
        return AFW_E_NOT_FOUND;
    if (!entry->second.completed)
        return S_FALSE;
    TakeResult(entry, result);
    return S_OK;
}

HRESULT QtNetworkAccessTask::WaitForRequestCompletion(uint64_t requestId, Result& result, int limitMs)
{
    {
        RegistryLock lock(&m_mutex);
        const auto entry = m_requests.find(requestId);
        if (entry == m_requests.end())
            return AFW_E_NOT_FOUND;
        if (entry->second.completed)
        {
            TakeResult(entry, result);
            return S_OK;
        }
        if (entry->second.stopWatch.ElapsedMilliseconds() <= limitMs)
            return S_FALSE;
        RequestAbort(entry->second.pAdapter);
    }

    // Give the aborted reply a moment to finish; the lock is not held while sleeping
    // so that its finished callback can record it.
    const util::StopWatch grace;
    for (;;)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        RegistryLock lock(&m_mutex);
        const auto entry = m_requests.find(requestId);
        if (entry == m_requests.end() || entry->second.completed || grace.ElapsedMilliseconds() > limitMs)
            break;
    }

    RegistryLock lock(&m_mutex);
    const auto entry = m_requests.find(requestId);
    if (entry != m_requests.end())
        Erase(entry);
    m_rebuild = true;
    std::get<0>(result) = AFW_NETWORK_E_REQUEST_TIMEOUT;
    return AFW_NETWORK_E_REQUEST_TIMEOUT;
}

HRESULT QtNetworkAccessTask::Abort(uint64_t requestId)
{
    RegistryLock lock(&m_mutex);
    const auto entry = m_requests.find(requestId);
    if (entry == m_requests.end())
        return AFW_E_NOT_FOUND;
    RequestAbort(entry->second.pAdapter);
    return S_OK;
}

HRESULT QtNetworkAccessTask::Stop(uint64_t requestId)
{
    RegistryLock lock(&m_mutex);
    const auto entry = m_requests.find(requestId);
    if (entry == m_requests.end())
        return AFW_E_NOT_FOUND;
    if (!entry->second.completed && entry->second.outcome == S_OK)
        entry->second.outcome = S_FALSE;
    RequestAbort(entry->second.pAdapter);
    return S_OK;
}

QNetworkAccessManager* QtNetworkAccessTask::GetManager()
{
    auto pCredential = std::make_shared<NetworkCredential>(m_pClient->Credential());
    auto pProxySettings = std::make_unique<NetworkProxySettings>(m_pClient->ProxySettings());
    if (m_pManager != nullptr && pCredential->IsMatch(*m_pCredential) && pProxySettings->IsMatch(*m_pProxySettings))
        return m_pManager;

    if (m_pManager != nullptr)
        RetireManager(m_pManager);
    m_pManager = new QNetworkAccessManager();
    connect(m_pManager, &QNetworkAccessManager::authenticationRequired, m_pManager,
            [pCredential](QNetworkReply* pReply, QAuthenticator* pAuthenticator) {
                Authenticate(*pCredential, pReply, pAuthenticator);
            });

    const NetworkProxySettings::Values proxy = pProxySettings->GetValues();
    if (!proxy.useProxy)
    {
        m_pManager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }
    else if (proxy.useSystemProxy)
    {
        m_pManager->setProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
    }
    else if (!proxy.hostName.empty() && !proxy.userId.empty())
    {
        m_pManager->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromStdString(proxy.hostName),
                                           static_cast<quint16>(proxy.port), QString::fromStdString(proxy.userId),
                                           QString::fromStdString(proxy.password)));
    }

    m_pCredential = std::move(pCredential);
    m_pProxySettings = std::move(pProxySettings);
    return m_pManager;
}

HRESULT QtNetworkAccessTask::CheckRebuild()
{
    RegistryLock lock(&m_mutex);
    if (!m_rebuild)
        return S_OK;
    if (!m_requests.empty())
        return AFW_NETWORK_E_REQUESTS_PENDING;
    if (m_pManager != nullptr)
    {
        m_pManager->clearAccessCache();
        m_pManager->deleteLater();
        m_pManager = nullptr;
    }
    m_rebuild = false;
    return S_OK;
}

QNetworkRequest QtNetworkAccessTask::BuildRequest(IHttpRequest* pIRequest)
{
    QNetworkRequest request(QUrl(QString::fromStdString(HttpRequest::GetURL(pIRequest)), QUrl::TolerantMode));
    for (int i = 0;; ++i)
    {
        int count = 0;
        const HRESULT hr = pIRequest->GetHeaderCount(&count);
        if (FAILED(hr))
            throw NetworkException("Failed to get header count.", hr);
        if (i >= count)
            break;
        HttpHeader header = {};
        if (FAILED(pIRequest->GetHeader(i, &header)) || header.name == nullptr || header.value == nullptr ||
            *header.name == '\0' || *header.value == '\0')
            continue;
        request.setRawHeader(QByteArray(header.name), QByteArray(header.value));
    }

    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::AutoVerifyPeer);
    ssl.setProtocol(QSsl::TlsV1_2OrLater);
    request.setSslConfiguration(ssl);
    return request;
}

// A request with a body goes out on a kept-alive connection of the manager
// or on a new one; a new connection's first exchange is not held back.
void QtNetworkAccessTask::PrepareBodyConnections(const QNetworkRequest& request, QNetworkAccessManager* pManager)
{
    const QNetworkProxy proxy = pManager->proxy();
    const QUrl url = request.url();
    const int port = (proxy.type() == QNetworkProxy::HttpProxy)
                         ? proxy.port()
                         : url.port((url.scheme() == QLatin1String("https")) ? 443 : 80);
    if (port > 0)
        SocketLowDelay::ApplyToConnectionsTo(static_cast<uint16_t>(port));
}

void QtNetworkAccessTask::TakeResult(Entry entry, Result& result)
{
    std::get<0>(result) = entry->second.outcome;
    std::get<1>(result) = entry->second.pResponse;
    Erase(entry);
}

void QtNetworkAccessTask::Erase(Entry entry)
{
    entry->second.pAdapter->deleteLater();
    m_requests.erase(entry);
    ReleaseRetiredManagers();
}

void QtNetworkAccessTask::RetireManager(QNetworkAccessManager* pManager)
{
    RegistryLock lock(&m_mutex);
    m_retiredManagers.push_back(pManager);
    ReleaseRetiredManagers();
}

void QtNetworkAccessTask::ReleaseRetiredManagers()
{
    RegistryLock lock(&m_mutex);
    const auto running = [this](QNetworkAccessManager* pManager) {
        return std::any_of(m_requests.begin(), m_requests.end(), [pManager](const auto& entry) {
            return !entry.second.completed && entry.second.pManager == pManager;
        });
    };
    const auto end = std::partition(m_retiredManagers.begin(), m_retiredManagers.end(), running);
    for (auto it = end; it != m_retiredManagers.end(); ++it)
        (*it)->deleteLater();
    m_retiredManagers.erase(end, m_retiredManagers.end());
}

// The reply lives on the worker thread: the abort is queued to it, and dropped when
// the adapter is gone by then.
void QtNetworkAccessTask::RequestAbort(QtNetworkReplySignalAdapter* pAdapter)
{
    QMetaObject::invokeMethod(pAdapter, "AbortReply", Qt::QueuedConnection);
}

// The account goes only to the service: a challenge is answered when the
// challenging reply (after any redirect) has the service URL's scheme, host and port.
void QtNetworkAccessTask::Authenticate(const NetworkCredential& credential, QNetworkReply* pReply,
                                       QAuthenticator* pAuthenticator)
{
    const std::string userId = credential.UserID();
    if (userId.empty())
        return;
    const QUrl serviceUrl(QString::fromStdString(credential.ServiceURL()), QUrl::TolerantMode);
    if (!IsSameOrigin(serviceUrl, pReply->url()))
        return;
    pAuthenticator->setUser(QString::fromStdString(userId));
    pAuthenticator->setPassword(QString::fromStdString(credential.Password()));
}

bool QtNetworkAccessTask::IsSuccessStatus(QNetworkReply* pReply)
{
    const int status = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status <= 299;
}

void QtNetworkAccessTask::SetStatus(IHttpResponse* pResponse, QNetworkReply* pReply)
{
    pResponse->SetStatusCode(pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    pResponse->SetReasonPhrase(
        pReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray().toStdString().c_str());
}

// The answer is read when it is complete; its arrival only shows that the
// server is alive.
void QtNetworkAccessTask::OnRequestReadyRead(QNetworkReply* pReply)
{
    RegistryLock lock(&m_mutex);
    RequestData* pData = GetRequestData(pReply);
    if (pData != nullptr)
        pData->stopWatch.Restart();
}

void QtNetworkAccessTask::OnRequestFinished(QNetworkReply* pReply)
{
    RegistryLock lock(&m_mutex);
    RequestData* pData = GetRequestData(pReply);
    if (pData == nullptr || pData->completed)
        return;
    SetStatus(pData->pResponse, pReply);
    if (pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
    {
        const QByteArray content = pReply->readAll();
        pData->pResponse->SetContent(reinterpret_cast<const unsigned char*>(content.constData()), content.size());
    }
    pData->outcome = QtNetworkUtil::ConvertToHResult(pReply->error());
    if (FAILED(pData->outcome))
        m_rebuild = true;
    pData->completed = true;
    ReleaseRetiredManagers();
}

// Only the body of a 2xx answer is download data: the body of an error answer,
// which Qt delivers before it reports the error, is read and dropped, so that it
// never reaches the caller's file. Once a listener has stopped the transfer (a
// non-zero answer), the signals that the abort itself raises are not passed on, so
// the stopping answer stays the outcome.
void QtNetworkAccessTask::OnDownloadReadyRead(QNetworkReply* pReply)
{
    RegistryLock lock(&m_mutex);
    RequestData* pData = GetRequestData(pReply);
    if (pData == nullptr || pData->completed)
        return;
    DeliverDownloadData(pReply, *pData);
}

void QtNetworkAccessTask::OnDownloadProgress(QNetworkReply* pReply, qint64 received, qint64 total)
{
    RegistryLock lock(&m_mutex);
    RequestData* pData = GetRequestData(pReply);
    if (pData == nullptr || pData->completed || !IsSuccessStatus(pReply) || pData->outcome != S_OK)
        return;
    const HRESULT answer = pData->pDownloadListener->OnUpdateProgress(received, total);
    pData->outcome = answer;
    if (answer != S_OK)
        pReply->abort();
}

// The data that arrived before the end, also before a failure, reaches the
// listener before the download completes.
void QtNetworkAccessTask::OnDownloadFinished(QNetworkReply* pReply)
{
    RegistryLock lock(&m_mutex);
    RequestData* pData = GetRequestData(pReply);
    if (pData == nullptr || pData->completed)
        return;
    pData->finishPending = true;
    if (DeliverDownloadData(pReply, *pData))
        CompleteDownload(pReply, *pData);
}

bool QtNetworkAccessTask::DeliverDownloadData(QNetworkReply* pReply, RequestData& data)
{
    data.stopWatch.Restart();
    if (!StartDownloadResponse(pReply, data) || data.completed)
        return true;
    if (pReply->bytesAvailable() <= 0)
        return true;
    if (!IsSuccessStatus(pReply) || data.outcome != S_OK)
    {
        pReply->readAll();
        return true;
    }
    // Data left in the reply holds the connection back once Qt's read buffer is full.
    if (data.pDownloadControl != nullptr && data.pDownloadControl->IsReadyForData() == S_FALSE)
    {
        ScheduleDelivery(data);
        return false;
    }
    const QByteArray bytes = pReply->readAll();
    const HRESULT answer =
        data.pDownloadListener->OnDataRecieved(bytes.constData(), bytes.size(), GetRequestId(pReply));
    data.outcome = answer;
    if (answer != S_OK)
        pReply->abort();
    return true;
}

// The listener's control sees the head of the answer once, before its body; a
// refusal ends the transfer as a refused piece of data would. False when refused.
bool QtNetworkAccessTask::StartDownloadResponse(QNetworkReply* pReply, RequestData& data)
{
    if (data.headSeen || data.pDownloadControl == nullptr || data.outcome != S_OK)
        return true;
    const int status = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        return true;
    data.headSeen = true;
    const ReplyHeaders headers(*pReply);
    const HRESULT answer = data.pDownloadControl->OnResponseStarted(status, headers.Data(), headers.Count());
    if (answer == S_OK)
        return true;
    data.outcome = answer;
    pReply->abort();
    return false;
}

// While data is held back the caller's inactivity limit does not run: the wait
// is the listener's, not the server's.
void QtNetworkAccessTask::ScheduleDelivery(RequestData& data)
{
    data.stopWatch.Restart();
    if (data.deliveryScheduled)
        return;
    data.deliveryScheduled = true;
    QtNetworkReplySignalAdapter* pAdapter = data.pAdapter;
    QTimer::singleShot(kHeldDataRetryMs, pAdapter, [this, pAdapter]() {
        if (QNetworkReply* pReply = pAdapter->Reply())
            OnDeliveryDue(pReply);
    });
}

void QtNetworkAccessTask::OnDeliveryDue(QNetworkReply* pReply)
{
    RegistryLock lock(&m_mutex);
    RequestData* pData = GetRequestData(pReply);
    if (pData == nullptr || pData->completed)
        return;
    pData->deliveryScheduled = false;
    if (DeliverDownloadData(pReply, *pData) && pData->finishPending)
        CompleteDownload(pReply, *pData);
}

void QtNetworkAccessTask::CompleteDownload(QNetworkReply* pReply, RequestData& data)
{
    if (data.completed)
        return;
    SetStatus(data.pResponse, pReply);
    if (data.outcome != S_FALSE)
    {
        data.outcome = QtNetworkUtil::ConvertToHResult(pReply->error());
        if (FAILED(data.outcome))
            m_rebuild = true;
    }
    data.completed = true;
    ReleaseRetiredManagers();
}

void QtNetworkAccessTask::OnUploadProgress(QNetworkReply* pReply, qint64 sent, qint64 total)
{
    RegistryLock lock(&m_mutex);
    RequestData* pData = GetRequestData(pReply);
    if (pData == nullptr || pData->completed || total <= 0 || pData->outcome != S_OK)
        return;
    const HRESULT answer = pData->pUploadListener->OnUpdateProgress(sent, total);
    pData->outcome = answer;
    if (answer != S_OK)
        pReply->abort();
}

void QtNetworkAccessTask::OnUploadFinished(QNetworkReply* pReply)
{
    RegistryLock lock(&m_mutex);
    RequestData* pData = GetRequestData(pReply);
    if (pData == nullptr || pData->completed)
        return;
    SetStatus(pData->pResponse, pReply);
    if (pData->outcome != S_FALSE)
        pData->outcome = QtNetworkUtil::ConvertToHResult(pReply->error());
    pData->completed = true;
    ReleaseRetiredManagers();
}

} // namespace appfw::net
