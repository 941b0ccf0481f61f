#pragma once

#include <string>
#include <vector>

#include "Service/Base/NetworkServiceBase.h"
#include "Service/Base/ProxyRepositoryHolder.h"
#include "Service/ClipCheck/ClipPutBacks.h"
#include "Service/Media/JobQueue.h"
#include "Service/Media/ShotCombineRequest.h"
#include "Trellick/Model/Repository/IRepositorySetter.h"
#include "Trellick/Model/Service/IProxyCombineManager.h"
#include "comptr.h"

namespace Trellick::Model::Service {

class ProxyShotCombiner;

// The combine service: queues combine requests by shot, runs them on a fixed
// pool of ProxyShotCombiner tasks and records each combine's progress in the
// shot's DownloadShot row.
class ProxyCombineManager : public NetworkServiceBase,
                            public IProxyCombineManager,
                            public Trellick::Model::Repository::IRepositorySetter
{
public:
    ProxyCombineManager();
    ~ProxyCombineManager() override;

    static Unknown* CreateInstance(IUnknown* pOuter, HRESULT* pHr);

    DECLARE_IUNKNOWN
    DECLARE_ISERVICE_FORWARDS(NetworkServiceBase)

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // IProxyCombineManager
    HRESULT SetCombineSettings(const ProxyCombineSettings& settings) override;
    HRESULT SetCombineEventListener(IProxyCombineEventListener* pListener) override;
    HRESULT CombineShot(long long shotId, bool force, bool manual) override;
    // IRepositorySetter
    HRESULT SetRepository(Trellick::Model::Repository::IRepository* pRepository) override;

    // The name of the service's own folder in the work directory.
    static constexpr const char* kWorkFolderName = "ProxyCombineManager";

    // For the workers: a copy of the settings, and the repository (set only while stopped).
    ProxyCombineSettings GetCombineSettings();
    Trellick::Model::Repository::IProxyRepository* GetRepository() const { return m_repository.Get(); }
    // The clips put back after failed combines, shared with the download service.
    ClipPutBacks& PutBacks() const { return m_putBacks; }

protected:
    void OnSetLogManager(appfw::logging::ILogManager* pManager) override;
    HRESULT OnStart() override;
    // Ends with the removal of the service's work folder, on the service's
    // own thread rather than the one that stops it (the window's): a removal
    // may wait long for the disk.
    HRESULT OnRun() override;

private:
    // Sets the rows that the run left unfinished back to none.
    HRESULT ResetUnfinishedRows();
    void RemoveWorkFolder();
    HRESULT AddShotCombineRequest(long long shotId, bool force, bool toFront, bool manual);
    // 0 started, 1 skipped (the shot is suspended), negative failure.
    HRESULT StartShotCombine(ProxyShotCombiner* pWorker, long long shotId, bool manual);
    // Records the outcome on the shot's row and tells it; toolMessage holds
    // ffmpeg's own words for MODEL_E_FFMPEG_FAILED.
    HRESULT FinishShotCombine(long long shotId, int hr, const char* fileName, bool manual,
                              const std::string& toolMessage);
    // Logs and records the result of a worker that has finished.
    void CollectResult(ProxyShotCombiner& worker);

    void NotifyCombineStatus(long long shotId, CombineStatus status, bool manual);
    void NotifyCombineStatusError(long long shotId);
    void NotifyCombineError(long long shotId, int hr, const std::string& toolMessage);

    // The DownloadShot row of shotId: S_OK with it, else the logged failure.
    HRESULT GetDownloadShot(long long shotId,
                            ComPtr<Trellick::Model::Repository::IProxyDownloadShotData>& row);
    // Removes the partial outputs of runs that the end of the program
    // interrupted, as their notes name them; rows are the DownloadShot rows.
    void RemoveInterruptedOutputs(Trellick::Model::Repository::IRepositoryDataList* pRows);

    ProxyCombineSettings m_settings;
    IProxyCombineEventListener* m_pListener = nullptr;
    ProxyRepositoryHolder m_repository;
    ClipPutBacks& m_putBacks = ClipPutBacks::Shared();
    JobQueue<ShotCombineRequest, ProxyShotCombiner> m_jobs;
    // Shots whose combine the end of the program interrupted, queued again
    // at start; the listener hears of them once the service runs.
    std::vector<long long> m_resumedShots;
};

} // namespace Trellick::Model::Service
