#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Service/Download/ClipDownloadRequest.h"
#include "Service/Download/ClipRetryPauses.h"
#include "Service/Download/DownloadFolderLock.h"
#include "Service/Base/NetworkServiceBase.h"
#include "Service/Download/ProxyClipDownloader.h"
#include "Service/Base/ProxyRepositoryHolder.h"
#include "Service/Base/RequestQueue.h"
#include "Service/Download/ShotDownloadRequest.h"
#include "Service/Download/ShotListSync.h"
#include "Service/Download/ShotProgress.h"
#include "Service/Base/ZephrantWebServiceHolder.h"
#include "Trellick/Model/Repository/IRepositorySetter.h"
#include "Trellick/Model/Service/IProxyDownloadManager.h"
#include "Trellick/Model/Service/IZephrantWebServiceSetter.h"
#include "appfw/IErrorInfo.h"
#include "comptr.h"

namespace Trellick::SDK {
struct IShotEntryElement;
struct IClipEntryElement;
} // namespace Trellick::SDK

namespace Trellick::Model::Service {

// The download service: keeps the local shot list in step with the cloud
// service (shot monitor thread), turns shot requests into clip downloads run
// by a pool of ProxyClipDownloader tasks (service thread), completes shots
// whose clips are all on disk and reports every change to one listener.
// Listener calls are never made while a lock of the manager is held.
class ProxyDownloadManager : public NetworkServiceBase,
                             public IProxyDownloadManager,
                             public Trellick::Model::Repository::IRepositorySetter,
                             public IZephrantWebServiceSetter
{
public:
    using ClipProgressMap = ShotProgress::ClipMap;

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
    // IRepositorySetter
    HRESULT SetRepository(Trellick::Model::Repository::IRepository* pRepository) override;
    // IZephrantWebServiceSetter
    HRESULT SetZephrantWebService(Trellick::SDK::IWebService* pWebService) override;

    // For the clip downloaders while they run: a copy of the settings taken
    // under the service mutex, the repository and the web service (each with a
    // reference for the caller; null before they are set).
    ProxyDownloadSettings GetDownloadSettings();
    ComPtr<Trellick::Model::Repository::IProxyRepository> GetRepository() const;
    ComPtr<Trellick::SDK::IWebService> GetWebService() const;

    // One text of the shot's clip metadata (Author, ClipName, UserClipName or
    // DeviceModelName); "" for another property or without a Metadata row.
    std::string GetMetadata(long long shotId, Trellick::Model::Repository::ProxyMetadataProperty property);
    // The name of one level of a shot's folder (date, author or device) from
    // the shot row and its Metadata row (null when it has none); "" for no level.
    static std::string GetSaveDirectoryName(Trellick::Model::Repository::IProxyShotData* pShot,
                                            Trellick::Model::Repository::IProxyMetadata* pMetadata,
                                            SaveDirectoryType type);
    // The network settings for a web service made by the manager itself; the
    // caller holds the service mutex.
    Trellick::SDK::NetworkSettings GetZephrantNetworkSetting() const;

    static const char* ToDownloadStatusString(DownloadStatus status);
    // The shot number at the end of a Shot row's name; -1 for a name of another form.
    static int ShotNumberOf(Trellick::Model::Repository::IProxyShotData* pShot);

    // The request queues' lengths, for tests and benchmarks.
    int GetWaitingRegistrationCount() { return m_waitingRegistrationRequests.GetCount(); }
    int GetShotRequestCount() { return m_shotRequests.GetCount(); }
    int GetClipRequestCount() { return m_clipRequests.GetCount(); }
    int GetWaitingClipsCount() { return m_waitingClipsRequests.GetCount(); }

protected:
    void OnSetLogManager(appfw::logging::ILogManager* pManager) override;
    HRESULT OnStart() override;
    HRESULT OnStop() override;
    HRESULT OnRun() override;

    // A new clip downloader of the pool; tests put scripted downloaders in.
    virtual ProxyClipDownloader* CreateClipDownloader(const char* name);

    // Requests and resumption; no lock of the manager is held.
    HRESULT AddShotDownloadRequest(Trellick::Model::Repository::IProxyShotData* pShot, bool resume, bool priority);
    HRESULT AddShotDownloadRequest(long long shotId, bool resume, bool priority);
    HRESULT ProcessImcompleteShotDownload();

    // Logs the text of a failed request's error object (nothing without one),
    // after the line that says what failed: why the service refused it.
    void LogFailureReason(appfw::IErrorInfo* pError);

    // Events with their log lines.
    void NotifyDownloadStatus(long long shotId, int shotNumber, DownloadStatus status, bool resume);
    void NotifyDownloadProgress(long long shotId, int shotNumber, const ProxyDownloadProgress& progress);
    void NotifyDownloadError(int hr);

    // Dispatch, on the service thread.
    HRESULT RequestShotDownload(long long shotId, bool resume, bool priority);
    HRESULT StartDownloadClip(ProxyClipDownloader* pDownloader, long long shotId, long long clipId, bool resume);
    void NotifyDownloadProgress(const std::list<ProxyClipDownloader*>& downloaders);
    // Acts on the result of a clip download that has finished, in a cycle or
    // when the service thread stops.
    void HandleClipResult(ProxyClipDownloader& downloader, const ClipDownloadRequest& request, bool atStop);
    // Asks for the shot's clips that are not on disk again once the failed
    // clip's pause is over.
    void RetryLater(long long shotId, long long clipId);

    // Completion, on the service thread.
    HRESULT UpdateShotData(long long shotId, std::string uploadDate, bool resume);
    // Sends the Downloaded events that an earlier run completed shots for but
    // ended before sending.
    void SendNotedDownloadedEvents();
    HRESULT UpdateImcompleteShotStatus();

    // The pause between a shot's completion and its Downloaded event; the
    // dispatch waits with it.
    void SetDownloadedEventDelay(std::chrono::milliseconds delay) { m_downloadedEventDelay = delay; }

    // The progress map; service thread only.
    std::map<long long, std::tuple<int, ClipProgressMap>>& ProgressMap() { return m_progress; }
    IProxyDownloadEventListener* Listener() const { return m_pListener; }
    const ProxyDownloadSettings& Settings() const { return m_settings; }

    RequestQueue<ShotDownloadRequest> m_waitingRegistrationRequests;
    RequestQueue<ShotDownloadRequest> m_shotRequests;
    RequestQueue<ShotDownloadRequest> m_waitingClipsRequests;
    RequestQueue<ClipDownloadRequest> m_clipRequests;

    ShotListSync& Sync() { return m_sync; }

private:
    friend class ShotListSync;

    // The clip downloaders of one run of the service thread.
    struct ClipDownloaderPool
    {
        std::vector<std::unique_ptr<ProxyClipDownloader>> owned;
        std::deque<ProxyClipDownloader*> idle;
        std::list<ProxyClipDownloader*> busy;
        // The request that each busy downloader was started with.
        std::map<ProxyClipDownloader*, ClipDownloadRequest> running;
    };

    // The steps of one dispatch cycle.
    void CheckWaitingForClips();
    // While the download folder takes no files (gone, read-only), no clip is
    // started; once a check interval the folder is looked at again, and when
    // it takes files the shots whose clips failed on it are requested again.
    void CheckFolderPause();
    void ExpandShotRequests(const ClipDownloaderPool& pool);
    void StartClipRequests(ClipDownloaderPool& pool);
    void CollectFinishedClips(ClipDownloaderPool& pool);
    void WaitForNextCycle(const ClipDownloaderPool& pool);

    // A forced request's reset of the shot's clips; failures are passed over.
    void ResetClipRows(long long shotId);

    // The shots whose forced (not resuming) request waits to be expanded: a
    // clip of theirs that finishes meanwhile does not complete them.
    void SetForcedRequestPending(long long shotId, bool pending);
    bool IsForcedRequestPending(long long shotId);

    // Creates the download directory when it is missing: S_OK once it is a
    // directory, else MODEL_E_SETTINGS (a failure to create it logged).
    HRESULT CreateDownloadDirectory(const std::string& path);
    // Claims the download directory for this service (DownloadFolderLock); a
    // refusal logged.
    HRESULT LockDownloadDirectory();

    // A clip of shotId failed because the download folder takes no files
    // (result says why): the starting of clips pauses until it does. True
    // for the failure that began the pause, which alone is reported.
    bool PauseForFolder(long long shotId, HRESULT result);
    bool IsPausedForFolder() const { return m_folderProblem != S_OK; }

    // Reads a shot's Shot and Clip rows: S_OK when every clip is downloaded
    // and the shot, published and not suspended, is not yet marked
    // downloaded; S_FALSE when it is not to be completed; a failure (logged).
    HRESULT ReadCompleteShot(long long shotId, ComPtr<Trellick::Model::Repository::IProxyShotData>& shot,
                             ComPtr<Trellick::Model::Repository::IRepositoryDataList>& clips);
    // Creates or rewrites the shot's DownloadShot row from its Shot row, as
    // a shot not yet combined nor transcoded; a failure is logged.
    HRESULT WriteDownloadShotRow(Trellick::Model::Repository::IProxyShotData* pShot, const std::string& uploadDate);
    // The upload date of a shot for its DownloadShot row: the clip file's date
    // for a one-clip shot, the shot entry's for more; "" when unknown.
    std::string FindUploadDate(Trellick::Model::Repository::IProxyShotData* pShot,
                               Trellick::Model::Repository::IRepositoryDataList* pClips);

    ProxyDownloadSettings m_settings;
    // Held from a successful start to the stop.
    DownloadFolderLock m_folderLock;
    IProxyDownloadEventListener* m_pListener = nullptr;
    ProxyRepositoryHolder m_repository;
    ZephrantWebServiceHolder m_webService;
    // The shot monitor thread's work; after the settings and holders it reads.
    ShotListSync m_sync{*this};
    std::map<long long, std::tuple<int, ClipProgressMap>> m_progress;
    // Held by a request while it writes its shot's rows, and by the
    // completion from its last look at the rows to its write: a request made
    // while its shot is being completed is either seen by the completion or
    // made after it. Taken after the service mutex, before m_forcedMutex; no
    // listener is called while it is held.
    std::mutex m_shotRowsMutex;
    std::mutex m_forcedMutex; // guards m_forcedShots only
    std::set<long long> m_forcedShots;
    // Time of the last look at the waiting-for-clips queue; service thread only.
    std::chrono::steady_clock::time_point m_lastClipsCheck;
    // Clips that failed on their own wait here before their shot is asked
    // for again; cleared at each run's start.
    ClipRetryPauses m_clipRetries;
    // Why the download folder takes no files (S_OK while it does), the shots
    // whose clips failed on it, and the time of the last look; service thread only.
    HRESULT m_folderProblem = S_OK;
    std::set<long long> m_folderPausedShots;
    std::chrono::steady_clock::time_point m_lastFolderCheck;
    std::chrono::milliseconds m_downloadedEventDelay{1000};
};

} // namespace Trellick::Model::Service
