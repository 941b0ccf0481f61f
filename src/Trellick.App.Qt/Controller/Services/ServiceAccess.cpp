/*
 * Prepares a network service for its start: it checks for an account, hands over credential and
 * proxy, and offers the shared web service. Refused credentials or proxy settings are logged and
 * returned, while the sharing step reports nothing.
 */
#include "Controller/Services/ServiceAccess.h"

#include "Trellick/Model/Service/IZephrantWebServiceSetter.h"
#include "comptr.h"

namespace Trellick {

using namespace Trellick::Model::Service;

bool ServiceAccess::HasAccount() const
{
    return m_networkSettings.Read(
        [](const NetworkSettings& settings) { return !settings.UserID.empty() && !settings.Password.empty(); });
}

HRESULT ServiceAccess::GiveAccount(INetworkService* pService) const
{
    // One copy serves both calls, so credential and proxy belong to the same settings.
    const NetworkSettings network = m_networkSettings.Get();
    HRESULT hr = pService->SetCredential(NetworkCredential{network.UserID, network.Password});
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to set credential.", static_cast<unsigned>(hr));
        return hr;
    }
    NetworkProxySettings proxy;
    proxy.useProxy = network.ProxyUse;
    proxy.useSystemProxy = network.ProxyUseSystemSetting;
    proxy.proxyHost = network.ProxyHostName;
    proxy.proxyPort = network.ProxyPortNumber;
    proxy.proxyUserId = network.ProxyUserID;
    proxy.proxyPassword = network.ProxyPassword;
    hr = pService->SetProxySettings(proxy);
    if (FAILED(hr))
        LOG_ERROR(m_logger, "[0x%08X] Failed to set proxy settings.", static_cast<unsigned>(hr));
    return hr;
}

void ServiceAccess::ShareWebService(IUnknown* pService) const
{
    // A service without the setter interface is left as it is. The null tests come first because
    // QueryInterface needs an object to be called on.
    ComPtr<IZephrantWebServiceSetter> pSetter;
    if (pService != nullptr && m_pWebService != nullptr &&
        SUCCEEDED(pService->QueryInterface(IID_IZephrantWebServiceSetter, reinterpret_cast<void**>(&pSetter))))
        pSetter->SetZephrantWebService(m_pWebService);
}

} // namespace Trellick
