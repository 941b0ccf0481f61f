#include "net/QtNetworkAccessTask.h"

#include <cstdlib>
#include <limits>

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QUrl>

#include "appfw/net/ContentBlock.h"
#include "appfw/net/HttpRequestHelper.h"
#include "appfw/net/NetworkErrors.h"
#include "appfw/net/NetworkException.h"
#include "net/HttpRequest.h"
#include "net/QtNetworkReplySignalAdapter.h"
#include "net/QtNetworkUtil.h"
#include "net/QtRedirectRules.h"
#include "net/QtUploadEventCallback.h"
#include "net/SocketLowDelay.h"
#include "net/TsanVisibleLocker.h"

namespace appfw::net {

namespace {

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

// The body of a finished reply in one block of its own size, which the
// response takes over without a copy. readAll does not know the size of a
// reply and grows its array as it reads (a feed page of 22.5 MB took an array
// of 32 MB), and the response kept a copy of that array beside it. False when
// the body does not fit in memory or in the response's length.
bool ReadWholeBody(QNetworkReply* pReply, ContentBlock& body)
{
    size_t size = 0;
    unsigned char* pData = nullptr;
    for (qint64 available = pReply->bytesAvailable(); available > 0; available = pReply->bytesAvailable())
    {
        const auto wanted = static_cast<size_t>(available);
        unsigned char* pGrown = wanted < static_cast<size_t>(std::numeric_limits<int>::max()) - size
                                    ? static_cast<unsigned char*>(std::realloc(pData, size + wanted))
                                    : nullptr;
        if (pGrown == nullptr)
        {
            std::free(pData);
            return false;
        }
        pData = pGrown;
        const qint64 read = pReply->read(reinterpret_cast<char*>(pData + size), available);
        if (read <= 0)
            break;
        size += static_cast<size_t>(read);
    }
    body = ContentBlock(pData, size);
    return true;
}

} // namespace

QtNetworkAccessTask::QtNetworkAccessTask(std::atomic<uint64_t>& nextRequestId) : m_nextRequestId(nextRequestId)
{
}

QtNetworkAccessTask::~QtNetworkAccessTask()
{
    Shutdown();
}

HRESULT QtNetworkAccessTask::SendRequest(IHttpRequest* pIRequest, IHttpResponse* pIResponse,
                                         const ClientSettingsSnapshot& settings, uint64_t& requestId)
{
    try
    {
        HRESULT hr = CheckRebuild();
        if (FAILED(hr))
            return hr;
        QNetworkAccessManager* pManager = GetManager(settings);
        const QNetworkRequest request = BuildRequest(pIRequest);

        HttpRequestType type;
        hr = pIRequest->GetRequestType(&type);
        if (FAILED(hr))
            throw NetworkException("Failed to get request type.", hr);
        QNetworkReply* pReply = nullptr;
        QByteArray body;
        switch (type)
        {
        case HttpRequestType::GET: pReply = pManager->get(request); break;
        case HttpRequestType::POST:
            PrepareBodyConnections(request, pManager);
            body = ToByteArray(HttpRequestHelper::GetContent(pIRequest));
            pReply = pManager->post(request, body);
            break;
        case HttpRequestType::PUT:
            PrepareBodyConnections(request, pManager);
            body = ToByteArray(HttpRequestHelper::GetContent(pIRequest));
            pReply = pManager->put(request, body);
            break;
        case HttpRequestType::DELETE: pReply = pManager->deleteResource(request); break;
        default: return E_INVALIDARG;
        }

        auto* pAdapter = new QtNetworkReplySignalAdapter(pReply);
        pAdapter->SetReadyReadCallback([this](QNetworkReply* pR) { OnRequestReadyRead(pR); });
        pAdapter->SetFinishedCallback([this](QNetworkReply* pR) { OnRequestFinished(pR); });
        requestId = RegisterRequest(pAdapter, pIResponse, nullptr, nullptr);
        RegistryLock lock(&m_mutex);
        m_requests[requestId].body = body;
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
                                      IHttpDownloadEventListener* pIListener, const ClientSettingsSnapshot& settings,
                                      uint64_t& requestId)
{
    try
    {
        HRESULT hr = CheckRebuild();
        if (FAILED(hr))
            return hr;
        QNetworkAccessManager* pManager = GetManager(settings);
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
        QByteArray body;
        if (type == HttpRequestType::GET)
            pReply = pManager->get(request);
        else if (type == HttpRequestType::POST)
        {
            PrepareBodyConnections(request, pManager);
            body = ToByteArray(HttpRequestHelper::GetContent(pIRequest));
            pReply = pManager->post(request, body);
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
        m_requests[requestId].body = body;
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
                                    IHttpUploadEventListener* pIListener, const ClientSettingsSnapshot& settings,
                                    uint64_t& requestId)
{
    try
    {
        QNetworkAccessManager* pManager = GetManager(settings);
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

    // Redirects are followed by the finished callbacks (FollowRedirect).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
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

bool QtNetworkAccessTask::IsSuccessStatus(QNetworkReply* pReply)
{
    const int status = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status <= 299;
}

void QtNetworkAccessTask::SetStatus(IHttpResponse* pResponse, QNetworkReply* pReply)
{
    pResponse->SetStatusCode(pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    pResponse->SetReasonPhrase(QtNetworkUtil::ReasonPhraseOf(pReply).toStdString().c_str());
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
    if (FollowRedirect(pReply, *pData))
        return;
    // Nothing of the body was read before: all of it waits in the reply.
    pData->bodyReceived = pReply->bytesAvailable();
    if (pData->outcome == S_OK)
        pData->bodyCut = QtNetworkUtil::MarkCutBody(pReply, pData->bodyReceived);
    SetStatus(pData->pResponse, pReply);
    bool bodyRead = true;
    if (pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 && !pData->bodyCut)
    {
        ContentBlock body;
        bodyRead = ReadWholeBody(pReply, body);
        const int length = static_cast<int>(body.Size());
        pData->pResponse->AdoptContent(body.Release(), length);
    }
    // A request that its caller stopped ends stopped, not as the abort's
    // failure: the connections are sound and the manager is kept.
    if (pData->outcome != S_FALSE)
        pData->outcome = QtRedirectRules::OutcomeOf(pReply, *pData);
    if (!bodyRead && SUCCEEDED(pData->outcome))
        pData->outcome = E_OUTOFMEMORY;
    if (FAILED(pData->outcome))
        m_rebuild = true;
    pData->completed = true;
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
    if (FollowRedirect(pReply, *pData))
        return;
    SetStatus(pData->pResponse, pReply);
    if (pData->outcome != S_FALSE)
        pData->outcome = QtRedirectRules::OutcomeOf(pReply, *pData);
    pData->completed = true;
    ReleaseRetiredManagers();
}

} // namespace appfw::net
