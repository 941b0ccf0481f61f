/*
 * Runs the proxy download service, from accepting shot requests to driving a group of clip
 * downloaders. OnStart does what can refuse a start (directory, folder lock, connection) and
 * resets rows left by an earlier run. OnRun then asks again for the unfinished shots, hands the
 * downloaders to m_dispatch and cycles it until a stop, while ShotListSync works on a second
 * thread. Settings, listener and repository can be replaced only while the service is Stopped, so
 * a run can read them without ServiceMutex. Calls from other threads are admitted as operations
 * under that mutex and do their work after letting it go.
 */
#include "Service/Download/ProxyDownloadManager.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "Service/Download/DownloadRequests.h"
#include "Service/Download/FailureReason.h"
#include "Service/Util/ClipRows.h"
#include "ServiceContainer.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "Trellick/SDK/IDataElementList.h"
#include "util/String.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

namespace {

// Resolving can throw, so both callers do it inside a try block that turns the exception into
// E_FAIL.
std::shared_ptr<appfw::io::IFileOperation> NewFileOperation()
{
    return Trellick::Model::ServiceContainer::Instance().GetContainer().GetInstance<appfw::io::IFileOperation>();
}

} // namespace

ProxyDownloadManager::ProxyDownloadManager() : NetworkServiceBase("ProxyDownloadManager")
{
    // Both queues are given the same object to notify, so a single wait can cover new shots and
    // new clips.
    m_queues.shots.NotifyOnAdd(&WorkArrived());
    m_queues.clips.NotifyOnAdd(&WorkArrived());
}

// The order matters: SetRepository refuses with MODEL_E_INVALID_STATE unless the service is
// Stopped, so without the Stop the repository would not be let go here.
ProxyDownloadManager::~ProxyDownloadManager()
{
    Stop(-1);
    SetRepository(nullptr);
    SetZephrantWebService(nullptr);
}

// Allocation failure is reported as a null pointer with E_OUTOFMEMORY instead of an exception. The
// result pointer is optional, and the outer object is ignored.
Unknown* ProxyDownloadManager::CreateInstance(IUnknown* /*pOuter*/, HRESULT* pHr)
{
    Unknown* pManager = new (std::nothrow) ProxyDownloadManager();
    if (pHr != nullptr)
        *pHr = pManager != nullptr ? S_OK : E_OUTOFMEMORY;
    return pManager;
}

// The casts are needed because each interface is a base of its own and may have a different
// address within the object. Ids not known here are left to the base class.
HRESULT ProxyDownloadManager::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    if (iid == IID_IProxyDownloadManager)
        return GetInterface(static_cast<IProxyDownloadManager*>(this), ppOut);
    if (iid == IID_IRepositorySetter)
        return GetInterface(static_cast<IRepositorySetter*>(this), ppOut);
    if (iid == IID_IZephrantWebServiceSetter)
        return GetInterface(static_cast<IZephrantWebServiceSetter*>(this), ppOut);
    return NetworkServiceBase::NonDelegatingQueryInterface(iid, ppOut);
}

void ProxyDownloadManager::OnSetLogManager(appfw::logging::ILogManager*) {}

// The mutex is held from the status check to the assignment, so the two belong together. Any
// refusal leaves the earlier settings in force.
HRESULT ProxyDownloadManager::SetDownloadSettings(const ProxyDownloadSettings& settings)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    if (settings.url.empty())
        return MODEL_E_NETWORK_SETTINGS;
    if (settings.downloadDirectory.empty() || settings.fileNameRule == 0)
        return MODEL_E_SETTINGS;

    // Comes before the assignment, so a directory that cannot be made never gets into m_settings.
    const HRESULT hr = CreateDownloadDirectory(settings.downloadDirectory);
    if (FAILED(hr))
        return hr;
    m_settings = settings;
    return S_OK;
}

// Succeeds only if the call succeeds and the directory is then really there. Every failure comes
// back as MODEL_E_SETTINGS; the underlying code appears only in the log.
HRESULT ProxyDownloadManager::CreateDownloadDirectory(const std::string& path)
{
    HRESULT hr = E_FAIL;
    bool exists = false;
    try
    {
        const std::shared_ptr<appfw::io::IFileOperation> pFiles = NewFileOperation();
        hr = pFiles->CreateDirectory(path.c_str());
        exists = SUCCEEDED(hr) && pFiles->IsExistDirectory(path.c_str()) == S_OK;
    }
    catch (const std::exception&)
    {
        hr = E_FAIL;
    }
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to create download directory.(0x%08X) : Path=%s", static_cast<unsigned>(hr),
                  path.c_str());
        return MODEL_E_SETTINGS;
    }
    return exists ? S_OK : MODEL_E_SETTINGS;
}

HRESULT ProxyDownloadManager::SetDownloadEventListener(IProxyDownloadEventListener* pListener)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    m_events.SetListener(pListener);
    return S_OK;
}

HRESULT ProxyDownloadManager::SetRepository(IRepository* pRepository)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    return m_repository.Set(pRepository);
}

HRESULT ProxyDownloadManager::SetZephrantWebService(Trellick::SDK::IWebService* pWebService)
{
    return m_webService.Set(pWebService);
}

Trellick::SDK::NetworkSettings ProxyDownloadManager::GetZephrantNetworkSetting() const
{
    return MakeNetworkSettings(m_settings.url);
}

// Gives -1 for a name without a readable shot number, so callers need no try block of their own
// and can test for a number of 0 or more.
int ProxyDownloadManager::ShotNumberOf(IProxyShotData* pShot)
{
    try
    {
        return RepositoryUtil::GetProxyShotNumber(pShot->Name());
    }
    catch (const std::exception&)
    {
        return -1;
    }
}

HRESULT ProxyDownloadManager::DownloadShot(int shotNumber, bool resume, bool priority)
{
    {
        // The status check and the admission happen under one lock, so the service cannot leave
        // Running between them. The block ends before the request is made, which frees the mutex.
        std::lock_guard<std::mutex> lock(ServiceMutex());
        if (StatusLocked() != ServiceStatus::Running || !EnterOperationLocked())
            return MODEL_E_INVALID_STATE;
    }
    // Admitted while the service thread runs: settings, repository and listener
    // stay as they are, and no lock is held while the listener is called.
    const OperationScope operation(*this);
    return m_requests.RequestShot(shotNumber, resume, priority);
}

// Marks the shot in its row; this method does not end a transfer itself. ProxyClipDownloader reads
// the flag before it marks a clip Downloading, so clips of the shot that start later end there
// with S_FALSE.
HRESULT ProxyDownloadManager::SuspendShotDownload(int shotNumber)
{
    // In any status; while the service thread runs, as an admitted operation.
    ComPtr<IProxyRepository> repository;
    bool admitted = false;
    {
        std::lock_guard<std::mutex> lock(ServiceMutex());
        admitted = StatusLocked() == ServiceStatus::Running && EnterOperationLocked();
        // Taken under the mutex and held by a ComPtr, because the method also works on a stopped
        // service, where SetRepository may replace the repository once the lock is gone.
        repository = m_repository.Get();
    }
    // Ends the admission on each of the returns below. The pointer is null when no operation was
    // entered, so that a leave is never counted without its enter.
    struct Leave
    {
        ProxyDownloadManager* pManager;
        ~Leave()
        {
            if (pManager != nullptr)
                pManager->LeaveOperation();
        }
    } leave{admitted ? this : nullptr};
    if (!repository)
        return MODEL_E_INVALID_STATE;

    // The name is built from the service address and the number, so the same number at another
    // service is a different row.
    const std::string name =
        RepositoryUtil::MakeProxyShotName(m_settings.url.c_str(), std::to_string(shotNumber).c_str());
    ComPtr<IProxyShotData> shot;
    HRESULT hr = repository->GetShot(name.c_str(), &shot);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to query shot database. : ShotNumber=%d", static_cast<unsigned>(hr),
                  shotNumber);
        return hr;
    }
    if (!shot)
        return MODEL_E_NOT_FOUND;

    // Only the flag is written, so a status that the running service stores meanwhile is not
    // overwritten with the older one in this object.
    shot->SetSuspendFlag(true);
    hr = repository->UpdateShot(shot->Id(), shot, ProxyShotDataProperty::SuspendFlag);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to update shot status. : ShotID=%lld(%d)", static_cast<unsigned>(hr),
                  shot->Id(), shotNumber);
        return hr;
    }
    // Sent after the row is stored, so a listener that reads the shot finds it suspended.
    m_events.NotifyDownloadStatus(shot->Id(), shotNumber, DownloadStatus::Canceled, true);
    return S_OK;
}

// Looks only at waitingRegistration. False therefore does not mean that the shot is not being
// downloaded; it may have moved on from there.
HRESULT ProxyDownloadManager::GetIsShotDLWait(int shotNumber, bool& waiting)
{
    // One look under the queue's lock: taking the requests out and putting
    // them back would answer false to a caller on another thread meanwhile.
    waiting = m_queues.waitingRegistration.HasRequest(ShotDownloadRequest{shotNumber, false, false, 0});
    return S_OK;
}

// Each failing step returns its code and the service does not start. A failure after the folder
// lock has been taken must give the lock back.
HRESULT ProxyDownloadManager::OnStart()
{
    // Checked first because later steps, ResetImcompleteShotRows among them, use the repository
    // without testing it.
    if (m_repository.Get() == nullptr)
        return MODEL_E_INVALID_STATE;

    // SetDownloadSettings has made the directory already, but it may have been removed since, and
    // the lock is taken on it next.
    HRESULT hr = CreateDownloadDirectory(m_settings.downloadDirectory);
    if (FAILED(hr))
        return hr;
    // S_FALSE, for a directory that takes no lock, is not a failure, so the service then starts
    // with a warning only.
    hr = LockDownloadDirectory();
    if (FAILED(hr))
        return hr;

    LOG_INFO(m_log,
             "Limit download : MemoryLower=%d MB, QueueUpper=%d MB, QueueLower=%d MB, AppMemoryUpper=%d MB, "
             "AppMemoryLower=%d MB",
             m_settings.memoryLowerMB, m_settings.queueUpperMB, m_settings.queueLowerMB, m_settings.appMemoryUpperMB,
             m_settings.appMemoryLowerMB);

    // The last step that can refuse the start. The folder lock is held by now, so it is released
    // before the code is returned.
    hr = m_webService.Connect(GetZephrantNetworkSetting(), m_log, MODEL_E_NETWORK_SETTINGS);
    if (FAILED(hr))
    {
        m_folderLock.Release();
        return hr;
    }

    // The rows are reset before the start returns: a request of the user's
    // that comes right after it must not be undone by the reset.
    m_unfinishedShots.clear();
    // A failure here does not stop the start. It can only come from reading the shots, before
    // anything was collected, so the list is empty and nothing is resumed.
    hr = ResetImcompleteShotRows(m_unfinishedShots);
    if (FAILED(hr))
        LOG_WARN(m_log, "[0x%08X] Failed to request imcomplete shot.", static_cast<unsigned>(hr));

    m_forcedRequests.Clear();
    m_events.BeginRun();
    return S_OK;
}

ProxyClipDownloader* ProxyDownloadManager::CreateClipDownloader(const char* name)
{
    return NewClipDownloader<ProxyClipDownloader>(name);
}

// Returns only after a stop. Everything built up before the loop is taken down after it, in an
// order that keeps the second thread from outliving the dispatch's run.
HRESULT ProxyDownloadManager::OnRun()
{
    // The resumption asks the service about each unfinished shot: on this
    // thread, so that the start returns at once and a stop ends its requests.
    ProcessImcompleteShotDownload();

    std::vector<std::unique_ptr<ProxyClipDownloader>> downloaders;
    // A setting of 0 or less still gives one downloader, since without any the queues would never
    // be worked off. A setting of 3 gives the names with (1), (2) and (3).
    const int count = std::max(1, m_settings.parallelDownloads);
    for (int number = 1; number <= count; ++number)
    {
        char name[64];
        util::String::format(name, sizeof(name), "ProxyClipDownloader(%d)", number);
        downloaders.emplace_back(CreateClipDownloader(name));
        downloaders.back()->SetLogManager(LogManager());
    }
    // Hands the downloaders over for good: the local vector is empty afterwards. This has to come
    // before the second thread starts and before the first cycle.
    m_dispatch.BeginRun(std::move(downloaders));
    std::thread monitor(&ShotListSync::Run, &m_sync);
    m_completion.SendNotedDownloadedEvents();
    while (!IsStopRequested())
        m_dispatch.RunCycle();
    // The clips are told to stop first, then the second thread is waited for, and only then does
    // the dispatch end its run. The join is required in any case: destroying a std::thread that is
    // still joinable terminates the program.
    m_dispatch.StopClips();
    monitor.join();
    m_dispatch.EndRun();

    m_completion.UpdateImcompleteShotStatus();
    // Requests do not survive the run. Shots with bytes already received are found again through
    // their rows at the next start.
    m_queues.Clear();
    return S_OK;
}

// Works through the list that OnStart collected. One shot that fails does not hold up the next,
// but a stop ends the whole loop.
void ProxyDownloadManager::ProcessImcompleteShotDownload()
{
    DownloadRequests requests(m_webService.Get(), [this] { return IsStopRequested(); });
    for (const auto& [shotId, shotNumber] : m_unfinishedShots)
    {
        // Whether the service still has the shot: one that it does not list is not asked for.
        ComPtr<Trellick::SDK::IDataElementList> clipEntries;
        ComPtr<appfw::IErrorInfo> pError;
        // Only the result matters; the returned entries are not used here.
        HRESULT listed = requests.GetClipList(shotNumber, &clipEntries, &pError);
        // Tested before the failure, so that a request broken off by the stop is not logged as an
        // error.
        if (requests.Stopped())
            break;
        if (FAILED(listed))
        {
            LOG_ERROR(m_log, "Failed to get clip entries.(0x%08X) : Shot=%lld(%d)", static_cast<unsigned>(listed),
                      shotId, shotNumber);
            FailureReason::Log(m_log, pError);
            continue;
        }
        // The row as it is now: a request of the user's since the reset stays as it is.
        listed = m_requests.AddShotDownloadRequest(shotId, true, false);
        if (FAILED(listed))
            LOG_WARN(m_log, "Failed to add shot download request.(0x%08X): ShotID=%lld", static_cast<unsigned>(listed),
                     shotId);
    }
}

// Sets unfinished shots and clips of this service back to None, and puts into received those shots
// that have bytes on record. Downloaded and suspended shots are left alone. Single rows that fail
// are logged and the walk goes on; only a failure to read the shots is returned.
HRESULT ProxyDownloadManager::ResetImcompleteShotRows(std::vector<std::pair<long long, int>>& received)
{
    // The requests of the user's write their rows under the same lock.
    const std::lock_guard<std::mutex> rows(m_shotRowsMutex);
    IProxyRepository* pRepository = m_repository.Get();
    ComPtr<IRepositoryDataList> shots;
    HRESULT hr = pRepository->GetShots(&shots);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to get shot data.(0x%08X)", static_cast<unsigned>(hr));
        return hr;
    }

    for (int i = 0; shots && i < shots->GetCount(); ++i)
    {
        ComPtr<IProxyShotData> shot;
        if (FAILED(ComPtr<IRepositoryData>(shots->GetAt(i)).As(IID_IProxyShotData, shot)))
            continue;
        const std::string name = shot->Name();
        // Shot names contain the service address, so this test leaves out the shots of other
        // services in the same repository.
        if (name.find(m_settings.url) == std::string::npos || shot->Status() == ShotStatus::Downloaded ||
            shot->SuspendFlag())
            continue;

        // Only rows that differ are written. If the write fails, the shot can still be collected
        // for resumption.
        if (shot->Status() != ShotStatus::None)
        {
            shot->SetStatus(ShotStatus::None);
            hr = pRepository->UpdateShot(shot->Id(), shot, ProxyShotDataProperty::Status);
            if (FAILED(hr))
                LOG_WARN(m_log, "Failed to get update shot status.(0x%08X) : ShotID=%lld", static_cast<unsigned>(hr),
                         shot->Id());
        }

        ComPtr<IRepositoryDataList> clips;
        hr = pRepository->GetClips(shot->Id(), &clips);
        // The shot has been reset by now but is not collected, so it is not resumed at this start.
        if (FAILED(hr))
        {
            LOG_ERROR(m_log, "Failed to get shot data.(0x%08X)", static_cast<unsigned>(hr));
            continue;
        }
        long long bytes = 0;
        for (int j = 0; clips && j < clips->GetCount(); ++j)
        {
            ComPtr<IProxyClipData> clip = ClipRows::At(clips, j);
            if (!clip)
                continue;
            // A leftover Downloading mark would block the clip, because ProxyClipDownloader
            // refuses such a row with MODEL_E_INVALID_STATE. Downloaded clips keep their status
            // and are not fetched again.
            if (clip->Status() != ClipStatus::None && clip->Status() != ClipStatus::Downloaded)
            {
                clip->SetStatus(ClipStatus::None);
                hr = pRepository->UpdateClip(clip->Id(), clip, ProxyClipDataProperty::Status);
                if (FAILED(hr))
                    LOG_WARN(m_log, "Failed to get update clip status.(0x%08X) : ShotID=%lld, ClipID=%lld",
                             static_cast<unsigned>(hr), shot->Id(), clip->Id());
            }
            // Finished and partly fetched clips both count. Sizes of 0, 0 and 4096 make 4096 and
            // the shot is resumed; if all are 0, it is reset but not asked for again.
            bytes += clip->DownloadSize();
        }
        // A name that does not end in a shot number is not of this service's making.
        const int shotNumber = ShotNumberOf(shot);
        if (bytes > 0 && shotNumber >= 0)
            received.emplace_back(shot->Id(), shotNumber);
    }
    return S_OK;
}

// The result is passed on unchanged, with a log line for each outcome but plain success. S_FALSE
// has to be tested after FAILED, as it is a success code that still deserves a warning.
HRESULT ProxyDownloadManager::LockDownloadDirectory()
{
    const HRESULT hr = m_folderLock.Acquire(m_settings.downloadDirectory);
    if (hr == MODEL_E_DIRECTORY_IN_USE)
        LOG_ERROR(m_log, "Download directory is in use by another program.(0x%08X) : Directory=%s",
                  static_cast<unsigned>(hr), m_settings.downloadDirectory.c_str());
    else if (FAILED(hr))
        LOG_ERROR(m_log, "Failed to lock download directory.(0x%08X) : Directory=%s", static_cast<unsigned>(hr),
                  m_settings.downloadDirectory.c_str());
    else if (hr == S_FALSE)
        LOG_WARN(m_log, "Download directory takes no lock: another program may use it too. : Directory=%s",
                 m_settings.downloadDirectory.c_str());
    return hr;
}

// Gives back what OnStart took, then removes the temporary directory. A failure there is only
// logged, so it cannot make the stop fail.
HRESULT ProxyDownloadManager::OnStop()
{
    m_folderLock.Release();
    m_webService.ReleaseOwned();
    // No temporary directory is configured, so RemoveDirectory must not be called with an empty
    // path.
    if (m_settings.temporaryDirectory.empty())
        return S_OK;
    HRESULT hr = E_FAIL;
    try
    {
        hr = NewFileOperation()->RemoveDirectory(m_settings.temporaryDirectory.c_str());
    }
    catch (const std::exception&)
    {
        hr = E_FAIL;
    }
    if (FAILED(hr))
        LOG_WARN(m_log, "Failed to remove temporary directory.(0x%08X) : Path=%s", static_cast<unsigned>(hr),
                 m_settings.temporaryDirectory.c_str());
    return S_OK;
}

} // namespace Trellick::Model::Service
