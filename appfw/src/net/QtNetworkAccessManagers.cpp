/*
 * Keeps one current QNetworkAccessManager and hands it out while the credential and proxy settings
 * match those it was built with. SendRequest and Download first call CheckRebuild, which drops a
 * manager marked by m_rebuild, and then GetManager, which builds the next one when needed; Upload
 * calls GetManager alone. Authentication challenges arrive later through a signal and are answered
 * from the credential captured when the manager was built.
 */
#include <QAuthenticator>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QUrl>

#include "appfw/net/NetworkErrors.h"
#include "net/ClientSettingsSnapshot.h"
#include "net/NetworkCredential.h"
#include "net/NetworkProxySettings.h"
#include "net/QtNetworkAccessTask.h"
#include "net/QtNetworkUtil.h"

// The access manager of the worker: built for the credential and proxy
// settings of the request at hand, rebuilt for a request with others or after
// a failure.

namespace appfw::net {

QNetworkAccessManager* QtNetworkAccessTask::GetManager(const ClientSettingsSnapshot& settings)
{
    const std::shared_ptr<const NetworkCredential>& pCredential = settings.pCredential;
    const std::shared_ptr<const NetworkProxySettings>& pProxySettings = settings.pProxySettings;
    if (m_pManager != nullptr && pCredential->IsMatch(*m_pCredential) && pProxySettings->IsMatch(*m_pProxySettings))
        return m_pManager;

    // Running requests still belong to the old manager, and deleting it would take their replies
    // with it; a retired manager goes once none of its requests runs.
    if (m_pManager != nullptr)
        RetireManager(m_pManager);
    m_pManager = new QNetworkAccessManager();
    // The lambda holds its own reference to the credential, so a retired manager still answers
    // with its own account after m_pCredential has changed.
    connect(m_pManager, &QNetworkAccessManager::authenticationRequired, m_pManager,
            [pCredential](QNetworkReply* pReply, QAuthenticator* pAuthenticator) {
                Authenticate(*pCredential, pReply, pAuthenticator);
            });

    const NetworkProxySettings::Values proxy = pProxySettings->GetValues();
    if (!proxy.useProxy)
    {
        // Set explicitly, because a new manager would otherwise follow the application-wide proxy.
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

    m_pCredential = pCredential;
    m_pProxySettings = pProxySettings;
    return m_pManager;
}

HRESULT QtNetworkAccessTask::CheckRebuild()
{
    RegistryLock lock(&m_mutex);
    if (!m_rebuild)
        return S_OK;
    // Entries already let go must not count as pending below. A finished entry whose result has
    // not been taken still does; m_rebuild then stays set and the next request tries again.
    EraseLetGo();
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

// The account goes only to the service: a challenge is answered when the
// challenging reply (after any redirect) has the service URL's scheme, host and port.
void QtNetworkAccessTask::Authenticate(const NetworkCredential& credential, QNetworkReply* pReply,
                                       QAuthenticator* pAuthenticator)
{
    const std::string userId = credential.UserID();
    if (userId.empty())
        return;
    const QUrl serviceUrl(QString::fromStdString(credential.ServiceURL()), QUrl::TolerantMode);
    // An authenticator left untouched makes Qt end the request with an authentication error.
    if (!QtNetworkUtil::IsSameOrigin(serviceUrl, pReply->url()))
        return;
    pAuthenticator->setUser(QString::fromStdString(userId));
    pAuthenticator->setPassword(QString::fromStdString(credential.Password()));
}

} // namespace appfw::net
