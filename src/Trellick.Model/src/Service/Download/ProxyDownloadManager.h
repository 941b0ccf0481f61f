#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Service/Base/NetworkServiceBase.h"
#include "Service/Base/ProxyRepositoryHolder.h"
#include "Service/Base/ZephrantWebServiceHolder.h"
#include "Service/Download/ClipDispatch.h"
#include "Service/Download/DownloadEvents.h"
#include "Service/Download/DownloadFolderLock.h"
#include "Service/Download/DownloadQueues.h"
#include "Service/Download/DownloadRun.h"
#include "Service/Download/ForcedRequests.h"
#include "Service/Download/ProxyClipDownloader.h"
#include "Service/Download/ShotCompletion.h"
#include "Service/Download/ShotListSync.h"
#include "Service/Download/ShotRequests.h"
#include "Trellick/Model/Repository/IRepositorySetter.h"
#include "Trellick/Model/Service/IProxyDownloadManager.h"
#include "Trellick/Model/Service/IZephrantWebServiceSetter.h"
#include "comptr.h"

namespace Trellick::Model::Service {

// The download service: it owns the settings, the queues and the state its
// collaborators share, and gives each what it uses: the requests of shots
// (ShotRequests, the callers' threads), the local shot list kept in step with
// the cloud service (ShotListSync, shot monitor thread), the clip downloads
// (ClipDispatch, service thread) and the completion of whole shots
// (ShotCompletion, service thread). Every change goes to one listener
// (DownloadEvents), never under a lock of the manager.
class ProxyDownloadManager : public NetworkServiceBase,
                             public IProxyDownloadManager,
                             public Trellick::Model::Repository::IRepositorySetter,
                             public IZephrantWebServiceSetter,
                             private DownloadRun
{
public:
    ProxyDownloadManager();
    ~ProxyDownloadManager() override;

    // The class-table create function.
    static Unknown* CreateInstance(IUnknown* pOuter, HRESULT* pHr);

    DECLARE_IUNKNOWN
    DECLARE_INETWORKSERVICE_FORWARDS(NetworkServiceBase)

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // IProxyDownloadManager
    HRESULT SetDownloadSettings(const ProxyDownloadSettings& settings) override;
    HRESULT SetDownloadEventListener(IProxyDownloadEventListener* pListener) override;
    HRESULT DownloadShot(int shotNumber, bool resume, bool priority) override;
    HRESULT SuspendShotDownload(int shotNumber) override;
    HRESULT GetIsShotDLWait(int shotNumber, bool& waiting) override;
    // IRepositorySetter, IZephrantWebServiceSetter
    HRESULT SetRepository(Trellick::Model::Repository::IRepository* pRepository) override;
    HRESULT SetZephrantWebService(Trellick::SDK::IWebService* pWebService) override;

    // The name of one level of a shot's folder (date, author or device) from
    // the shot row and its Metadata row (null when it has none); "" for no level.
    static std::string GetSaveDirectoryName(Trellick::Model::Repository::IProxyShotData* pShot,
                                            Trellick::Model::Repository::IProxyMetadata* pMetadata,
                                            SaveDirectoryType type);
    // The shot number at the end of a Shot row's name; -1 for a name of another form.
    static int ShotNumberOf(Trellick::Model::Repository::IProxyShotData* pShot);


protected:
    // DownloadRun: the service's stop flag and waits, for its collaborators.
    bool IsStopRequested() const override { return NetworkServiceBase::IsStopRequested(); }
    bool WaitForStop(std::chrono::milliseconds timeout) override { return NetworkServiceBase::WaitForStop(timeout); }
    void WaitForWork(std::chrono::milliseconds timeout) override { NetworkServiceBase::WaitForWork(timeout); }

    void OnSetLogManager(appfw::logging::ILogManager* pManager) override;
    HRESULT OnStart() override;
    HRESULT OnStop() override;
    HRESULT OnRun() override;

    // A new clip downloader of the pool; tests put scripted downloaders in.
    virtual ProxyClipDownloader* CreateClipDownloader(const char* name);
    // A clip downloader of class T (ProxyClipDownloader or a test's own) made
    // with what the pool's are made with: the settings, the repository, the
    // web service and the account, then name and the arguments of T's own.
    // On the service thread, or while the service is stopped.
    template <class T, class... More>
    T* NewClipDownloader(const char* name, More&&... more)
    {
        return new T(m_settings, m_repository, m_webService, GetZephrantNetworkSetting(), name,
                     std::forward<More>(more)...);
    }
    // The network settings for a web service made by the manager itself; the
    // caller holds the service mutex, or the service thread runs.
    Trellick::SDK::NetworkSettings GetZephrantNetworkSetting() const;

    // The resumption, on the service thread before its cycles, of the shots
    // left unfinished whose rows the start reset: each that has bytes on disk
    // and that the service still lists is requested again. A stop ends it.
    void ProcessImcompleteShotDownload();

    DownloadQueues& Queues() { return m_queues; }
    ClipRetryPauses& RetryPauses() { return m_retryPauses; }
    ShotRequests& Requests() { return m_requests; }
    ShotListSync& Sync() { return m_sync; }
    ClipDispatch& Dispatch() { return m_dispatch; }
    ShotCompletion& Completion() { return m_completion; }

private:
    // Creates the download directory when it is missing: S_OK once it is a
    // directory, else MODEL_E_SETTINGS (a failure to create it logged).
    HRESULT CreateDownloadDirectory(const std::string& path);
    // Claims the download directory (DownloadFolderLock); a refusal logged.
    HRESULT LockDownloadDirectory();
    // Resets the rows of the unfinished shots of this service and their
    // clips to None; received gets the Id and number of each with bytes on disk.
    HRESULT ResetImcompleteShotRows(std::vector<std::pair<long long, int>>& received);

    ProxyDownloadSettings m_settings;
    // Held from a successful start to the stop.
    DownloadFolderLock m_folderLock;
    DownloadEvents m_events{m_settings, m_log};
    DownloadQueues m_queues;
    ProxyRepositoryHolder m_repository;
    ZephrantWebServiceHolder m_webService;
    // Held by a request while it writes its shot's rows and by the completion
    // from its last look at them to its write: a request is either seen by the
    // completion or made after it. Taken after the service mutex.
    std::mutex m_shotRowsMutex;
    // Id and number of the unfinished shots with bytes on disk, noted by the
    // start for the service thread's resumption.
    std::vector<std::pair<long long, int>> m_unfinishedShots;
    ForcedRequests m_forcedRequests;
    ClipRetryPauses m_retryPauses;
    // The collaborators, each given what it uses; the settings, listener,
    // repository and web service change only while the service is stopped.
    // Requests come on any thread, the monitor thread runs the sync, the
    // service thread the dispatch and the completion.
    ShotRequests m_requests{m_settings,       m_repository,  m_queues,        m_events,
                            m_forcedRequests, m_retryPauses, m_shotRowsMutex, m_log};
    ShotListSync m_sync{m_settings, m_repository, m_webService, m_queues, m_events, *this, m_requests, m_log};
    ShotCompletion m_completion{m_settings, m_repository, m_webService, m_events, *this, m_shotRowsMutex, m_log};
    ClipDispatch m_dispatch{m_settings,       m_repository,  m_queues,
                            m_events,         *this,         m_completion,
                            m_forcedRequests, m_retryPauses, ClipPutBacks::Shared(),
                            m_log};
};

} // namespace Trellick::Model::Service
