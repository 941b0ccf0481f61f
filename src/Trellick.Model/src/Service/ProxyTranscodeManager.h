#pragma once

#include <string>

#include "Service/NetworkServiceBase.h"
#include "Service/ProxyRepositoryHolder.h"
#include "Service/RequestQueue.h"
#include "Service/ShotTranscodeRequest.h"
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

    // For the workers: a copy of the settings taken under the service mutex,
    // and the repository (set only while stopped).
    ProxyTranscodeSettings CopySettings();
    Trellick::Model::Repository::IProxyRepository* Repository() const { return m_repository.Get(); }

    // The transcode file list with transType's entry removed (remove) or
    // replaced by fileName at the end.
    static std::string GetRegistTranscodeFileName(bool remove, TransType transType, std::string list,
                                                  const char* fileName);

    HRESULT AddShotTranscodeRequest(long long shotId, bool force, bool toFront, TransType transType);
    HRESULT StartShotTranscode(ProxyShotTranscode* pWorker, long long shotId, bool force, TransType transType);
    HRESULT FinishShotTranscode(long long shotId, int hr, const char* fileName, TransType transType);

    int WaitingCount() { return m_waitingQueue.GetCount(); }
    int QueuedCount() { return m_transcodeQueue.GetCount(); }

protected:
    void OnSetLogManager(appfw::logging::ILogManager* pManager) override;
    HRESULT OnStart() override;
    HRESULT OnStop() override;
    HRESULT OnRun() override;

private:
    void NotifyTranscodeError(long long shotId, int hr);
    void WaitingTranscodeMonitorThread();
    void RunWaitingPass();
    HRESULT ResetUnfinishedRows();

    ProxyTranscodeSettings m_settings;
    IProxyTranscodeEventListener* m_pListener = nullptr;
    ProxyRepositoryHolder m_repository;
    RequestQueue<ShotTranscodeRequest> m_transcodeQueue;
    RequestQueue<ShotTranscodeRequest> m_waitingQueue;
};

} // namespace Trellick::Model::Service
