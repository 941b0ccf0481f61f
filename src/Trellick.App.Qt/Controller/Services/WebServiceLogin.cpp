/*
 * Passes the network settings to the application's web service and logs it in. Login hands over no
 * settings itself, so GiveNetworkSettings has to come first. When a login fails, the error
 * object's text is masked and logged ahead of the result code.
 */
#include "Controller/Services/WebServiceLogin.h"

#include <string>
#include <vector>

#include "appfw/AppFrameworkException.h"
#include "appfw/ErrorInfoHelper.h"
#include "comptr.h"

namespace Trellick {

namespace {

// The error object's text; empty without one or when it cannot be read.
std::string ErrorText(appfw::IErrorInfo* pError)
{
    if (pError == nullptr)
        return std::string();
    // An unreadable error object must not replace the login failure with an exception, so Login
    // goes on with an empty text.
    try
    {
        return appfw::ErrorInfoHelper::GetError(pError);
    }
    catch (const appfw::AppFrameworkException&)
    {
        return std::string();
    }
}

// The text with every occurrence of the secrets replaced: error texts come
// from other components and reach the log and the log panel.
std::string WithoutSecrets(std::string text, const std::vector<std::string>& secrets)
{
    for (const std::string& secret : secrets)
    {
        // An empty string is found at every position, so the loop below would insert asterisks
        // without end.
        if (secret.empty())
            continue;
        // The search resumes behind the three asterisks, so a secret that is itself "*" cannot
        // match its own mask forever. With the secret "pw1", "bad pw1 pw1" becomes "bad *** ***".
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "***");
    }
    return text;
}

} // namespace

SDK::NetworkSettings WebServiceLogin::ToWebServiceSettings(const NetworkSettings& settings)
{
    SDK::NetworkSettings result;
    result.url = settings.URL;
    result.userId = settings.UserID;
    result.password = settings.Password;
    result.useProxy = settings.ProxyUse;
    result.useSystemProxy = settings.ProxyUseSystemSetting;
    result.proxyHost = settings.ProxyHostName;
    result.proxyPort = settings.ProxyPortNumber;
    result.proxyUserId = settings.ProxyUserID;
    result.proxyPassword = settings.ProxyPassword;
    return result;
}

HRESULT WebServiceLogin::GiveNetworkSettings(NetworkSettings* pGiven)
{
    // The copy and the hand-over happen in one Read, so pGiven receives exactly the settings the
    // web service was given, even when it refuses them.
    return m_networkSettings.Read([&](const NetworkSettings& settings) {
        if (pGiven != nullptr)
            *pGiven = settings;
        return m_pWebService->SetNetworkSettings(ToWebServiceSettings(settings));
    });
}

HRESULT WebServiceLogin::Login()
{
    ComPtr<appfw::IErrorInfo> pError;
    const HRESULT hr = m_pWebService->Login(&pError);
    if (FAILED(hr))
    {
        const NetworkSettings network = m_networkSettings.Get();
        LOG_ERROR(m_logger, "%s", WithoutSecrets(ErrorText(pError), {network.Password, network.ProxyPassword}).c_str());
        LOG_ERROR(m_logger, "[0x%08X] Failed to login server.", static_cast<unsigned>(hr));
        return hr;
    }
    LOG_INFO(m_logger, "Success to login server.");
    return S_OK;
}

} // namespace Trellick
