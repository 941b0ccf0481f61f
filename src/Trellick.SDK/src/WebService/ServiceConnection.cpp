/*
 * Keeps the HTTP client, the account and proxy settings and the reported service version for the
 * operations built on top. Client and settings may be set in either order, because setting either
 * one writes the current settings into the client and picks the account gate that goes with them.
 * Operations create their requests on the client itself but send them through the gated wrapper
 * that GetHttpClient hands out. One mutex guards settings and version; it is not recursive, so
 * code that already holds it must not call the locking getters.
 */
#include "WebService/ServiceConnection.h"

#include <QUrl>

#include "WebService/RequestConventions.h"

namespace Trellick::SDK {

namespace {

// Whether host names this machine: "localhost" or a loopback address.
bool IsLoopbackHost(const QString& host)
{
    // Host names compare without regard to case. QUrl gives an IPv6 host without its brackets,
    // hence the bare "::1".
    const QString name = host.toLower();
    if (name == QLatin1String("localhost") || name == QLatin1String("::1"))
        return true;
    const QStringList parts = name.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts[0] != QLatin1String("127"))
        return false;
    for (const QString& part : parts)
    {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || value < 0 || value > 255)
            return false;
    }
    return true;
}

// Whether the manual proxy is in use, so that its fields matter.
bool UsesManualProxy(const NetworkSettings& settings)
{
    return settings.useProxy && !settings.useSystemProxy;
}

} // namespace

ServiceConnection::~ServiceConnection()
{
    // This reference is counted by hand because the member is a raw pointer; the wrapper's is
    // dropped by its ComPtr.
    if (m_pHttpClient != nullptr)
        m_pHttpClient->Release();
}

void ServiceConnection::SetLogManager(appfw::logging::ILogManager* pManager)
{
    m_log.SetLogManager(pManager, "WebService");
}

void ServiceConnection::SetHttpClient(appfw::net::IHttpClient* pClient)
{
    // The new client is referenced before the old one is released, so setting the same client
    // again cannot destroy it in between.
    if (pClient != nullptr)
        pClient->AddRef();
    if (m_pHttpClient != nullptr)
        m_pHttpClient->Release();
    m_pHttpClient = pClient;
    // The wrapper must exist before PushSettings runs, since that is where it receives the gate of
    // the current account. A null client removes the wrapper, after which GetHttpClient answers
    // AFW_E_NOT_OPEN.
    m_pGated = pClient != nullptr ? new GatedHttpClient(pClient, m_log) : nullptr;
    if (m_pHttpClient != nullptr)
    {
        std::lock_guard<std::mutex> lock(m_settingsMutex);
        PushSettings(m_pHttpClient);
    }
}

HRESULT ServiceConnection::SetNetworkSettings(const NetworkSettings& settings)
{
    if (settings.url.empty())
        return E_INVALIDARG;
    // The proxy fields are checked only when they are used: with no proxy or the system proxy, an
    // empty host or port 0 is accepted. A manual proxy needs a user ID too; its password may be
    // empty.
    if (UsesManualProxy(settings) &&
        (settings.proxyHost.empty() || settings.proxyPort < 1 || settings.proxyPort > 65535 ||
         settings.proxyUserId.empty()))
        return E_INVALIDARG;

    // This comes before the lock because GetNetworkSettings takes the same mutex and would
    // deadlock under it. Comparing with the stored URL keeps a change of password alone from
    // repeating the warning.
    if (settings.url != GetNetworkSettings().url)
        WarnOnPlainTextUrl(settings.url);
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    // Storing and pushing happen under one lock, so two concurrent calls cannot leave the client
    // with other settings than the stored ones.
    m_networkSettings = settings;
    if (m_pHttpClient != nullptr)
        PushSettings(m_pHttpClient);
    return S_OK;
}

NetworkSettings ServiceConnection::GetNetworkSettings() const
{
    // The returned copy is made before the lock is released, so the caller never sees half-written
    // strings.
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    return m_networkSettings;
}

std::string ServiceConnection::GetServiceVersion() const
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    return m_serviceVersion;
}

void ServiceConnection::SetServiceVersion(const std::string& version)
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    m_serviceVersion = version;
}

HRESULT ServiceConnection::GetHttpClient(appfw::net::IHttpClient** ppClient)
{
    if (ppClient == nullptr)
        return E_POINTER;
    if (!m_pGated)
        return AFW_E_NOT_OPEN;
    // The reference added here belongs to the caller, who must release it.
    m_pGated->AddRef();
    *ppClient = m_pGated.Get();
    return S_OK;
}

// The caller holds the settings mutex. Another account has a gate of its
// own: its requests are not held for a refusal of the old one.
void ServiceConnection::PushSettings(appfw::net::IHttpClient* pClient) const
{
    // The account is offered only to the service's own origin.
    ComPtr<appfw::net::INetworkCredential> pCredential;
    if (SUCCEEDED(pClient->GetCredential(&pCredential)) && pCredential)
    {
        pCredential->SetServiceURL(m_networkSettings.url.c_str());
        pCredential->SetUserID(m_networkSettings.userId.c_str());
        pCredential->SetPassword(m_networkSettings.password.c_str());
    }

    // All proxy fields are written even when the proxy is off, so that no values of earlier
    // settings stay behind in the client.
    ComPtr<appfw::net::INetworkProxySettings> pProxy;
    if (SUCCEEDED(pClient->GetProxySettings(&pProxy)) && pProxy)
    {
        pProxy->SetUseProxy(m_networkSettings.useProxy);
        pProxy->SetUseSystemProxy(m_networkSettings.useSystemProxy);
        pProxy->SetHostName(m_networkSettings.proxyHost.c_str());
        pProxy->SetPort(m_networkSettings.proxyPort);
        pProxy->SetUserID(m_networkSettings.proxyUserId.c_str());
        pProxy->SetPassword(m_networkSettings.proxyPassword.c_str());
    }
    // Once the client sends under them: answers to requests sent before go
    // to the gate they were sent through, not to the new account's.
    if (m_pGated)
        m_pGated->SetGate(
            AccountGate::For(m_networkSettings.url, m_networkSettings.userId, m_networkSettings.password));
}

void ServiceConnection::WarnOnPlainTextUrl(const std::string& url)
{
    const QUrl parsed(QString::fromStdString(url));
    if (parsed.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || IsLoopbackHost(parsed.host()))
        return;
    // Only scheme, host and port: a URL may carry user information.
    const QByteArray origin = parsed.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                                              QUrl::RemoveFragment)
                                  .toEncoded();
    LOG_WARN(m_log, "The service URL %s is not encrypted (http): the account and all data are sent in clear text.",
             origin.constData());
}

HRESULT ServiceConnection::CreateHttpRequest(appfw::net::HttpRequestType type, const char* path, bool absoluteUrl,
                                      appfw::net::IHttpRequest** ppRequest)
{
    if (path == nullptr || ppRequest == nullptr)
        return E_POINTER;
    if (m_pHttpClient == nullptr)
        return AFW_E_NOT_OPEN;
    // With absoluteUrl, path is already the whole URL and the configured base plays no part.
    // Otherwise the base is read through the locking getter, so the caller must not hold the
    // settings mutex.
    const std::string url =
        absoluteUrl ? std::string(path) : RequestConventions::JoinUrl(GetNetworkSettings().url, path);

    ComPtr<appfw::net::IHttpRequest> pRequest;
    HRESULT hr = m_pHttpClient->CreateRequest(type, &pRequest);
    if (FAILED(hr))
        return hr;
    // The request stays in the local ComPtr until its URL is set, so a failure here releases it
    // and hands nothing out.
    hr = pRequest->SetURL(url.c_str());
    if (FAILED(hr))
        return hr;
    *ppRequest = pRequest.Detach();
    return S_OK;
}

ComPtr<appfw::net::IHttpRequest> ServiceConnection::NewRequest(appfw::net::HttpRequestType type, const char* path)
{
    ComPtr<appfw::net::IHttpRequest> pRequest;
    // Turning the failure code into an exception lets operation bodies use the result without
    // checking it; the code travels along in the exception.
    const HRESULT hr = CreateHttpRequest(type, path, false, &pRequest);
    if (FAILED(hr))
        throw appfw::net::NetworkException("Failed to create HTTP request.", hr);
    return pRequest;
}

} // namespace Trellick::SDK
