#pragma once

#include "Service/Base/NetworkServiceBase.h"
#include "Service/Base/ZephrantWebServiceHolder.h"
#include "Trellick/Model/Repository/DateTimeOffset.h"
#include "Trellick/Model/Service/IProxyUpdateMonitor.h"
#include "Trellick/Model/Service/IZephrantWebServiceSetter.h"

namespace Trellick::Model::Service {

// The service that notices new uploads: every monitoring interval it asks the
// cloud service for the newest shot and reports it when its update time is
// later than the one seen at the previous poll.
class ProxyUpdateMonitor : public NetworkServiceBase, public IProxyUpdateMonitor, public IZephrantWebServiceSetter
{
public:
    ProxyUpdateMonitor();
    ~ProxyUpdateMonitor() override;

    // The class-table create function.
    static Unknown* CreateInstance(IUnknown* pOuter, HRESULT* pHr);

    DECLARE_IUNKNOWN
    DECLARE_INETWORKSERVICE_FORWARDS(NetworkServiceBase)

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // IZephrantWebServiceSetter
    HRESULT SetZephrantWebService(Trellick::SDK::IWebService* pWebService) override;
    // IProxyUpdateMonitor
    HRESULT SetUpdateMonitoringSettings(const ProxyUpdateMonitoringSettings& settings) override;
    HRESULT SetUpdateMonitorEventListener(IProxyUpdateMonitorEventListener* pListener) override;

    // The network settings for a web service made by the monitor itself; the
    // caller holds the service mutex.
    Trellick::SDK::NetworkSettings GetZephrantNetworkSetting() const;
    // The newest upload: S_OK with the three values; S_FALSE when the service
    // lists no shot; else the failure of the request or of the entry.
    HRESULT GetLastestUploadDateTimeAndPublished(int& shotNumber, DateTimeOffset& uploaded, bool& published);

protected:
    HRESULT OnStart() override;
    HRESULT OnStop() override;
    HRESULT OnRun() override;

private:
    // One poll; reports a later update time unless this is the run's first poll.
    void Poll(bool firstPoll);

    ProxyUpdateMonitoringSettings m_settings;
    ZephrantWebServiceHolder m_webService;
    IProxyUpdateMonitorEventListener* m_pListener = nullptr;
    DateTimeOffset m_lastUpdateTime{};
};

} // namespace Trellick::Model::Service
