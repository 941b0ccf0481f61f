#pragma once

#include <memory>
#include <string>

#include "Service/Base/NetworkServiceBase.h"
#include "Service/Base/RequestQueue.h"
#include "Service/Thumbnail/ThumbnailDownloadRequest.h"
#include "Service/Base/ZephrantWebServiceHolder.h"
#include "Trellick/Model/Service/IThumbnailDownloadManager.h"
#include "Trellick/Model/Service/IZephrantWebServiceSetter.h"

namespace Trellick::Model::Service {

class ThumbnailDownloader;

// The network service that fetches shot thumbnails with a pool of
// ThumbnailDownloader workers into one thumbnail directory.
class ThumbnailDownloadManager : public NetworkServiceBase,
                                 public IThumbnailDownloadManager,
                                 public IZephrantWebServiceSetter
{
public:
    ThumbnailDownloadManager();
    ~ThumbnailDownloadManager() override;

    // The class-table create function.
    static Unknown* CreateInstance(IUnknown* pOuter, HRESULT* pHr);

    DECLARE_IUNKNOWN
    DECLARE_INETWORKSERVICE_FORWARDS(NetworkServiceBase)

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // IThumbnailDownloadManager
    HRESULT SetDownloadSettings(const ThumbnailDownloadSettings& settings) override;
    HRESULT AddDownloadRequest(Trellick::SDK::IShotEntryElement* pEntry) override;
    HRESULT AddDownloadRequest(int shotNumber, const char* url, const char* fileName) override;
    HRESULT SetDownloadEventListener(IThumbnailDownloadEventListener* pListener) override;
    // IZephrantWebServiceSetter
    HRESULT SetZephrantWebService(Trellick::SDK::IWebService* pWebService) override;

    // The network settings for a web service made by the manager itself; the
    // caller holds the service mutex.
    Trellick::SDK::NetworkSettings GetZephrantNetworkSetting() const;

    // For the workers; unchanged while the service runs.
    const ThumbnailDownloadSettings& Settings() const { return m_settings; }
    Trellick::SDK::IWebService* WebService() const { return m_webService.Get(); }
    int GetQueuedRequestCount() { return m_requests.GetCount(); }

protected:
    void OnSetLogManager(appfw::logging::ILogManager* pManager) override;
    HRESULT OnStart() override;
    HRESULT OnStop() override;
    HRESULT OnRun() override;

private:
    // A worker while it downloads, with the file it writes.
    struct RunningDownload
    {
        std::unique_ptr<ThumbnailDownloader> pWorker;
        std::string filePath;
    };

    // The listener's call for a thumbnail on disk, when a listener is set.
    void NotifyCompleted(int shotNumber, const std::string& filePath);

    ThumbnailDownloadSettings m_settings;
    IThumbnailDownloadEventListener* m_pListener = nullptr;
    ZephrantWebServiceHolder m_webService;
    RequestQueue<ThumbnailDownloadRequest> m_requests;
};

} // namespace Trellick::Model::Service
