#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "Trellick/SDK/NetworkSettings.h"
#include "WebService/GatedHttpClient.h"
#include "WebService/RequestStop.h"
#include "appfw/logging/ILogManager.h"
#include "appfw/logging/LoggerHelper.h"
#include "appfw/net/HttpRequestType.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/IHttpRequest.h"
#include "comptr.h"

namespace Trellick::SDK {

// What every operation of the web service works through: its HTTP client,
// the account and network settings, the version the service reported, the
// cancels of the requests under way and the web service's log. Its requests
// go through the gate of the account set (AccountGate), shared by every web
// service of the program set to that account. Several
// threads share one web service, so the settings and the version are read and
// written under the connection's own lock.
class ServiceConnection
{
public:
    ServiceConnection() = default;
    ~ServiceConnection();
    ServiceConnection(const ServiceConnection&) = delete;
    ServiceConnection& operator=(const ServiceConnection&) = delete;

    void SetLogManager(appfw::logging::ILogManager* pManager);
    // Takes a reference on pClient (may be null) and gives it the current settings.
    void SetHttpClient(appfw::net::IHttpClient* pClient);
    // E_INVALIDARG for settings without a URL or with an incomplete manual proxy.
    HRESULT SetNetworkSettings(const NetworkSettings& settings);
    // A copy of the settings last accepted by SetNetworkSettings.
    NetworkSettings GetNetworkSettings() const;
    // The version text that the last successful Login read from the service.
    std::string GetServiceVersion() const;
    void SetServiceVersion(const std::string& version);

    bool HasHttpClient() const { return m_pHttpClient != nullptr; }
    // The HTTP client, behind the account gate, with a reference for the
    // caller; AFW_E_NOT_OPEN when none is set.
    HRESULT GetHttpClient(appfw::net::IHttpClient** ppClient);
    // A new request of type for path: joined to the base URL unless absoluteUrl.
    // On failure *ppRequest is untouched.
    HRESULT CreateHttpRequest(appfw::net::HttpRequestType type, const char* path, bool absoluteUrl,
                              appfw::net::IHttpRequest** ppRequest);
    // Creates a request or throws NetworkException "Failed to create HTTP request.".
    ComPtr<appfw::net::IHttpRequest> NewRequest(appfw::net::HttpRequestType type, const char* path);

    // Ends the operations under way: their stops are requested from now on.
    void CancelRequests() { ++m_cancels; }
    // The stop of an operation that begins now, with the caller's own where it gives one.
    RequestStop OperationStop(RequestStop::Stopped callerStopped = nullptr) const
    {
        return RequestStop(m_cancels, std::move(callerStopped));
    }

    appfw::logging::LoggerHelper& Log() { return m_log; }

private:
    void PushSettings(appfw::net::IHttpClient* pClient) const;
    void WarnOnPlainTextUrl(const std::string& url);

    appfw::net::IHttpClient* m_pHttpClient = nullptr;
    ComPtr<GatedHttpClient> m_pGated;
    mutable std::mutex m_settingsMutex;
    NetworkSettings m_networkSettings;
    std::string m_serviceVersion;
    std::atomic<unsigned long long> m_cancels{0};
    appfw::logging::LoggerHelper m_log;
};

} // namespace Trellick::SDK
