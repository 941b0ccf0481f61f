/*
 * Holds the credential and proxy settings of a network service and combines them with a URL into
 * the settings object for the SDK. Both setters work under the service mutex and refuse changes
 * unless the service is stopped, so the values stay fixed while it runs.
 */
#include "Service/Base/NetworkServiceBase.h"

#include "Trellick/Model/ModelResult.h"

namespace Trellick::Model::Service {

NetworkServiceBase::NetworkServiceBase(const char* name) : ServiceBase(name) {}

HRESULT NetworkServiceBase::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    if (iid == IID_INetworkService)
        return GetInterface(static_cast<INetworkService*>(this), ppOut);
    return ServiceBase::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT NetworkServiceBase::SetCredential(const NetworkCredential& credential)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    m_credential = credential;
    return S_OK;
}

HRESULT NetworkServiceBase::SetProxySettings(const NetworkProxySettings& settings)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    // Host, port and user are required only for a manually set proxy. With useProxy off or the
    // system proxy chosen, the fields are stored unchecked, and a refused call leaves the earlier
    // settings in place.
    const bool manualProxy = settings.useProxy && !settings.useSystemProxy;
    if (manualProxy && (settings.proxyHost.empty() || settings.proxyPort < 1 || settings.proxyUserId.empty()))
        return E_INVALIDARG;
    m_proxySettings = settings;
    return S_OK;
}

// Takes no lock itself and relies on the setters being refused outside the stopped state. The
// result is a separate copy, so later changes do not reach it.
Trellick::SDK::NetworkSettings NetworkServiceBase::MakeNetworkSettings(const std::string& url) const
{
    Trellick::SDK::NetworkSettings settings;
    settings.url = url;
    settings.userId = m_credential.userId;
    settings.password = m_credential.password;
    settings.useProxy = m_proxySettings.useProxy;
    settings.useSystemProxy = m_proxySettings.useSystemProxy;
    settings.proxyHost = m_proxySettings.proxyHost;
    settings.proxyPort = m_proxySettings.proxyPort;
    settings.proxyUserId = m_proxySettings.proxyUserId;
    settings.proxyPassword = m_proxySettings.proxyPassword;
    return settings;
}

} // namespace Trellick::Model::Service
