#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Service/Base/NetworkServiceBase.h"
#include "Service/Base/ProxyRepositoryHolder.h"
#include "Service/ClipCheck/ClipPutBacks.h"
#include "Service/Base/RequestQueue.h"
#include "Service/Media/JobQueue.h"
#include "Service/Media/ShotTranscodeRequest.h"
#include "Service/Media/WorkFolder.h"
#include "Trellick/Model/Repository/IRepositorySetter.h"
#include "Trellick/Model/Service/IProxyTranscodeManager.h"

namespace Trellick::Model::Service {

class ProxyShotTranscode;

// The transcode service: queues transcode requests, holds back those of shots
// being combined, runs a pool of ProxyShotTranscode workers and keeps each
// shot's transcode state on its DownloadShot row.
class ProxyTranscodeManager : public NetworkServiceBase,
                              public IProxyTranscodeManager,
                              public Trellick::Model::Repository::IRepositorySetter
{
public:
    ProxyTranscodeManager();
    ~ProxyTranscodeManager() override;

    static Unknown* CreateInstance(IUnknown* pOuter, HRESULT* pHr);

    DECLARE_IUNKNOWN
    DECLARE_ISERVICE_FORWARDS(ServiceBase)

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // IProxyTranscodeManager
    HRESULT SetTranscodeSettings(const ProxyTranscodeSettings& settings) override;
    HRESULT SetTranscodeEventListener(IProxyTranscodeEventListener* pListener) override;
    HRESULT TranscodeShot(long long shotId, bool force, TransType transType) override;

    // IRepositorySetter
    HRESULT SetRepository(Trellick::Model::Repository::IRepository* pRepository) override;

    // The name of the service's own folder in the work directory.
    static constexpr const char* kWorkFolderName = "ProxyTranscodeManager";

    // For the workers: a copy of the settings taken under the service mutex,
    // and the repository (set only while stopped).
    ProxyTranscodeSettings CopySettings();
    Trellick::Model::Repository::IProxyRepository* Repository() const { return m_repository.Get(); }
    // The clips put back after failed transcodes, shared with the download service.
    ClipPutBacks& PutBacks() const { return m_putBacks; }

    // The transcode file list with transType's entry (the name ending in its
    // extension) removed (remove) or replaced by fileName at the end.
    static std::string GetRegistTranscodeFileName(bool remove, TransType transType, std::string list,
                                                  const char* fileName);

    HRESULT AddShotTranscodeRequest(long long shotId, bool force, bool toFront, TransType transType);
    HRESULT StartShotTranscode(ProxyShotTranscode* pWorker, long long shotId, bool force, TransType transType);
    HRESULT FinishShotTranscode(long long shotId, int hr, const char* fileName, TransType transType);

    int WaitingCount() { return m_waitingQueue.GetCount(); }
    int QueuedCount() { return m_jobs.Requests().GetCount(); }

protected:
    void OnSetLogManager(appfw::logging::ILogManager* pManager) override;
    HRESULT OnStart() override;
    // Ends with the removal of the service's work folder, on the service's
    // own thread rather than the one that stops it (the window's): a removal
    // may wait long for the disk.
    HRESULT OnRun() override;

private:
    // A listener call, made once no lock of the service is held.
    struct Event
    {
        enum class Kind
        {
            StateChanged,
            StateError,
            Completed,
            Error,
        };
        Kind kind;
        long long shotId;
        Trellick::Model::Repository::TranscodeStatus status;
        int hr;
    };

    // The outcome of a worker's run, until it is written on its row.
    struct RunOutcome
    {
        long long shotId = 0;
        int hr = 0;
        std::string fileName;
        TransType transType = TransType::HLS;
        bool notified = false; // the listener has heard of the failure
        bool retried = false;  // failures are logged once
    };

    // The row's part of a request; accepted: it is to be queued.
    HRESULT AddRequestLocked(long long shotId, TransType transType, std::vector<Event>& events, bool& accepted);
    // Writes outcome on its row and adds the events it gives; S_OK, or the
    // failure of the read or the write.
    HRESULT RecordOutcomeLocked(RunOutcome& outcome, std::vector<Event>& events);
    // Writes the outcomes that could not be written before.
    void RetryUnrecorded();
    bool HasUnrecorded();
    void Notify(const std::vector<Event>& events);
    void NotifyTranscodeError(long long shotId, int hr);
    void WaitingTranscodeMonitorThread();
    void RunWaitingPass();
    HRESULT ResetUnfinishedRows();
    void RemoveWorkFolder();
    // Removes the partial outputs of runs that the end of the program
    // interrupted, as their notes name them; rows are the DownloadShot rows.
    void RemoveInterruptedOutputs(Trellick::Model::Repository::IRepositoryDataList* pRows);
    // Forgets what the run of shotId noted: its outcome is recorded.
    void DropNote(long long shotId);

    ProxyTranscodeSettings m_settings;
    IProxyTranscodeEventListener* m_pListener = nullptr;
    ProxyRepositoryHolder m_repository;
    ClipPutBacks& m_putBacks = ClipPutBacks::Shared();
    JobQueue<ShotTranscodeRequest, ProxyShotTranscode> m_jobs; // its queue wakes the service thread
    RequestQueue<ShotTranscodeRequest> m_waitingQueue;
    // The service's own folder in the work directory, as of the last start.
    WorkFolder m_workFolder{"", kWorkFolderName};

    // Held while the transcode state of a row is read and changed (never
    // while the listener is called), with what says whether a row's state
    // is backed by a request: the shots queued or on a worker, and the run
    // outcomes that could not be written (a full disk) and are retried.
    std::mutex m_rowMutex;
    std::set<long long> m_activeShots;
    std::map<long long, RunOutcome> m_unrecorded;
};

} // namespace Trellick::Model::Service
