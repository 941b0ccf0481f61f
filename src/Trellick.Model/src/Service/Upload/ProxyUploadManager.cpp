/*
 * Takes upload requests from callers and spreads them over a fixed set of workers, one file per
 * worker at a time. Files added before the service runs collect in m_pending; later ones go into
 * m_queue, which OnRun works off on the service thread. A request with a path starts an idle
 * worker, one with an empty path stops a running one. Each turn then polls the running workers,
 * passes on their progress and puts finished ones back in the idle list. The service mutex guards
 * the settings and the pending list, and the listener is called without it.
 */
#include "Service/Upload/ProxyUploadManager.h"

#include <chrono>
#include <deque>
#include <list>
#include <thread>

#include "Service/Upload/ProxyFileUploader.h"
#include "Trellick/Model/ModelResult.h"
#include "util/String.h"

namespace Trellick::Model::Service {

namespace {

// The pause between two turns of OnRun. A turn takes at most one request, so about ten uploads can
// start per second.
constexpr int kTurnMs = 100;

} // namespace

ProxyUploadManager::ProxyUploadManager() : NetworkServiceBase("ProxyUploadManager") {}

ProxyUploadManager::~ProxyUploadManager()
{
    // OnRun belongs to this class: end the service thread before the members go.
    Stop(-1);
    SetZephrantWebService(nullptr);
}

Unknown* ProxyUploadManager::CreateInstance(IUnknown* /*pOuter*/, HRESULT* pHr)
{
    *pHr = S_OK;
    return new ProxyUploadManager();
}

// Answers for the two interfaces added here and leaves other ids to the base. The casts matter:
// with several base classes, each interface has its own address within the object.
HRESULT ProxyUploadManager::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    if (iid == IID_IProxyUploadManager)
        return GetInterface(static_cast<IProxyUploadManager*>(this), ppOut);
    if (iid == IID_IZephrantWebServiceSetter)
        return GetInterface(static_cast<IZephrantWebServiceSetter*>(this), ppOut);
    return NetworkServiceBase::NonDelegatingQueryInterface(iid, ppOut);
}

// The worker count is read once, as OnRun begins, so a count changed while the service runs waits
// for the next run.
HRESULT ProxyUploadManager::SetUploadSettings(const ProxyUploadSettings& settings)
{
    if (settings.url.empty())
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(ServiceMutex());
    m_settings = settings;
    return S_OK;
}

HRESULT ProxyUploadManager::SetUploadEventListener(IProxyUploadEventListener* pListener)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    // The notify methods read the listener without a lock, so it may change only while the service
    // is stopped. Just the bare pointer is stored here: the listener must stay alive until it is
    // replaced, and null turns the notifications off.
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    m_pListener = pListener;
    return S_OK;
}

HRESULT ProxyUploadManager::AddUploadFile(long long fileId, const char* filePath, long long* pOutFileId)
{
    if (filePath == nullptr)
        return E_POINTER;
    if (*filePath == '\0')
        return E_INVALIDARG;

    ProxyUploadRequest request;
    {
        std::lock_guard<std::mutex> lock(ServiceMutex());
        // A negative id asks for a generated one: the first such file gets 0, the next 1. The
        // caller learns it through pOutFileId.
        if (fileId < 0)
            fileId = m_nextFileId++;
        request.fileId = fileId;
        request.filePath = filePath;
        // Until the service thread runs, uploads wait in the pending list.
        if (StatusLocked() != ServiceStatus::Running || !EnterOperationLocked())
        {
            // The caller has its id at once, but the listener hears Requested only when OnRun
            // takes over the list.
            m_pending.push_back(request);
            if (pOutFileId != nullptr)
                *pOutFileId = fileId;
            return S_OK;
        }
    }
    // Without the service mutex: the listener hears the request on this
    // thread and may call the service back.
    const OperationScope operation(*this);
    // A refused request returns before the listener hears of it and before pOutFileId is written.
    if (!m_queue.AddRequest(request, false))
        return E_INVALIDARG;
    NotifyStatus(fileId, UploadStatus::Requested);
    if (pOutFileId != nullptr)
        *pOutFileId = fileId;
    return S_OK;
}

HRESULT ProxyUploadManager::CancelUploadFile(long long fileId)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    if (StatusLocked() != ServiceStatus::Running)
        return MODEL_E_INVALID_STATE;
    // An id without a path is what OnRun understands as a cancel. The service thread acts on it
    // later, so S_OK does not mean that the upload has ended.
    ProxyUploadRequest request;
    request.fileId = fileId;
    m_queue.AddRequest(request, false);
    return S_OK;
}

HRESULT ProxyUploadManager::SetZephrantWebService(Trellick::SDK::IWebService* pWebService)
{
    // The service thread hands the web service to its workers under the same lock.
    std::lock_guard<std::mutex> lock(ServiceMutex());
    return m_webService.Set(pWebService);
}

Trellick::SDK::NetworkSettings ProxyUploadManager::GetZephrantNetworkSetting() const
{
    return MakeNetworkSettings(m_settings.url);
}

void ProxyUploadManager::OnSetLogManager(appfw::logging::ILogManager* /*pManager*/) {}

HRESULT ProxyUploadManager::OnStart()
{
    // The settings and the web service may be set in any status.
    std::lock_guard<std::mutex> lock(ServiceMutex());
    return m_webService.Connect(GetZephrantNetworkSetting(), m_log);
}

HRESULT ProxyUploadManager::OnStop()
{
    m_webService.ReleaseOwned();
    // Generated ids start from 0 again, so an id from an earlier run can come back for another
    // file.
    m_nextFileId = 0;
    return S_OK;
}

HRESULT ProxyUploadManager::OnRun()
{
    // The two lists together hold each worker exactly once, and a worker taken out of one goes
    // into the other. Only this thread uses them, so they need no lock.
    std::deque<ProxyFileUploader*> idle;
    std::list<ProxyFileUploader*> running;
    std::vector<ProxyUploadRequest> pending;
    {
        // Each worker takes its own reference to the web service held now.
        std::lock_guard<std::mutex> lock(ServiceMutex());
        // From here on AddUploadFile queues itself; what came before is queued now.
        pending.swap(m_pending);
        // A setting below 1 still gives one worker, as with none no request could be served.
        const int workers = m_settings.parallelUploads < 1 ? 1 : m_settings.parallelUploads;
        for (int i = 1; i <= workers; ++i)
        {
            char name[64];
            util::String::format(name, sizeof(name), "ProxyFileUploader(%d)", i);
            auto* pWorker = new ProxyFileUploader(*this, name);
            pWorker->SetLogManager(LogManager());
            idle.push_back(pWorker);
        }
    }
    // The mutex is free again by now: the listener may call back into AddUploadFile, which locks
    // it and would otherwise block forever.
    for (const ProxyUploadRequest& request : pending)
    {
        NotifyStatus(request.fileId, UploadStatus::Requested);
        m_queue.AddRequest(request, false);
    }

    while (!IsStopRequested())
    {
        ProxyUploadRequest request;
        if (m_queue.GetCount() > 0 && !idle.empty() && m_queue.GetRequest(request))
        {
            if (!request.filePath.empty())
            {
                ProxyFileUploader* pWorker = idle.front();
                // An idle worker may still have the thread of its last run. It must be gone before
                // SetRequest, which writes fields that thread reads.
                pWorker->Stop(-1);
                pWorker->SetRequest(request.fileId, request.filePath);
                const HRESULT hr = pWorker->Start();
                // After a failed start the worker stays at the front of the idle list for the next
                // request; the file itself is reported and not queued again.
                if (FAILED(hr))
                {
                    LOG_ERROR(m_log, "[0x%08X] Failed to start proxy upload : FileID=%lld, FileName=%s",
                              static_cast<unsigned>(hr), request.fileId, request.filePath.c_str());
                    NotifyStatus(request.fileId, UploadStatus::Error);
                }
                else
                {
                    idle.pop_front();
                    running.push_back(pWorker);
                    NotifyStatus(request.fileId, UploadStatus::Uploading);
                }
            }
            else
            {
                for (auto it = running.begin(); it != running.end(); ++it)
                {
                    if ((*it)->GetFileId() != request.fileId)
                        continue;
                    ProxyFileUploader* pWorker = *it;
                    // Waits for the worker's thread, so Canceled goes out after the upload has
                    // ended. The erase below makes the iterator invalid, and the break leaves the
                    // loop before it is used again.
                    pWorker->Stop(-1);
                    running.erase(it);
                    idle.push_back(pWorker);
                    NotifyStatus(request.fileId, UploadStatus::Canceled);
                    break;
                }
            }
        }

        // The loop header has no increment: a busy worker advances the iterator itself, and for a
        // finished one erase gives the next position.
        for (auto it = running.begin(); it != running.end();)
        {
            ProxyFileUploader* pWorker = *it;
            if (!pWorker->IsFinished())
            {
                NotifyProgress(pWorker->GetFileId(), pWorker->GetProgress());
                ++it;
                continue;
            }
            // This refers to data inside the worker, which the next start resets, so it is used up
            // before the worker can be given another file.
            const ProxyFileUploader::UploadResult& outcome = pWorker->GetUploadResult();
            if (SUCCEEDED(outcome.hr))
            {
                // Polling can miss the last bytes, so full progress is sent before Uploaded.
                NotifyProgress(outcome.fileId, 1.0f);
                NotifyStatus(outcome.fileId, UploadStatus::Uploaded);
            }
            else
            {
                LOG_ERROR(m_log, "[0x%08X] Failed to upload proxy file : FileID=%lld, FileName=%s",
                          static_cast<unsigned>(outcome.hr), outcome.fileId, outcome.fileName.c_str());
                NotifyStatus(outcome.fileId, UploadStatus::Error);
            }
            it = running.erase(it);
            idle.push_back(pWorker);
        }

        std::this_thread::sleep_for(std::chrono::milliseconds(kTurnMs));
    }

    // The workers live only within this call. Each destructor stops its thread, so uploads still
    // running end here.
    for (ProxyFileUploader* pWorker : running)
        delete pWorker;
    for (ProxyFileUploader* pWorker : idle)
        delete pWorker;
    return S_OK;
}

// Runs on the service thread from OnRun, but on the caller's thread from AddUploadFile, so the
// listener has to cope with both.
void ProxyUploadManager::NotifyStatus(long long fileId, UploadStatus status)
{
    if (m_pListener != nullptr)
        m_pListener->OnUploadStatusChanged(fileId, status);
}

// Called each turn for a running upload. Workers refresh their value every 500 ms and a turn
// pauses 100 ms, so about five calls in a row can carry the same progress.
void ProxyUploadManager::NotifyProgress(long long fileId, float progress)
{
    if (m_pListener != nullptr)
        m_pListener->OnUploadProgressUpdated(fileId, progress);
}

} // namespace Trellick::Model::Service
