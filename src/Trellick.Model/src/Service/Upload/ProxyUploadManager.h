#pragma once

#include <vector>

#include "Service/Base/NetworkServiceBase.h"
#include "Service/Upload/ProxyUploadRequest.h"
#include "Service/Base/RequestQueue.h"
#include "Service/Base/ZephrantWebServiceHolder.h"
#include "Trellick/Model/Service/IProxyUploadManager.h"
#include "Trellick/Model/Service/IZephrantWebServiceSetter.h"

namespace Trellick::Model::Service {

// Uploads proxy files to the cloud service with a pool of upload workers and
// reports each file's state and progress.
class ProxyUploadManager : public NetworkServiceBase, public IProxyUploadManager, public IZephrantWebServiceSetter
{
public:
    ProxyUploadManager();
    ~ProxyUploadManager() override;

    // Class-table create function.
    static Unknown* CreateInstance(IUnknown* pOuter, HRESULT* pHr);

    DECLARE_IUNKNOWN
    DECLARE_INETWORKSERVICE_FORWARDS(NetworkServiceBase)

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // IProxyUploadManager
    HRESULT SetUploadSettings(const ProxyUploadSettings& settings) override;
    HRESULT SetUploadEventListener(IProxyUploadEventListener* pListener) override;
    HRESULT AddUploadFile(long long fileId, const char* filePath, long long* pOutFileId) override;
    HRESULT CancelUploadFile(long long fileId) override;

    // IZephrantWebServiceSetter
    HRESULT SetZephrantWebService(Trellick::SDK::IWebService* pWebService) override;

    // The web service held now, without a reference; the caller holds the
    // service mutex and takes its own reference.
    Trellick::SDK::IWebService* GetWebService() const { return m_webService.Get(); }
    // The settings of an own web service; the caller holds the service mutex.
    Trellick::SDK::NetworkSettings GetZephrantNetworkSetting() const;

protected:
    void OnSetLogManager(appfw::logging::ILogManager* pManager) override;
    HRESULT OnStart() override;
    HRESULT OnStop() override;
    HRESULT OnRun() override;

private:
    void NotifyStatus(long long fileId, UploadStatus status);
    void NotifyProgress(long long fileId, float progress);

    ProxyUploadSettings m_settings;
    IProxyUploadEventListener* m_pListener = nullptr;
    ZephrantWebServiceHolder m_webService;
    RequestQueue<ProxyUploadRequest> m_queue;
    long long m_nextFileId = 0;
    std::vector<ProxyUploadRequest> m_pending;
};

} // namespace Trellick::Model::Service
