/*
 * Runs the combine service: requests enter a queue, a fixed set of workers takes them, and
 * outcomes go to the shot's row and the listener. OnStart clears up after an interrupted program
 * and queues its unfinished shots. OnRun then drives JobQueue, whose hooks lead to
 * StartShotCombine and CollectResult, and at the end resets unfinished rows and removes the work
 * folder. A row normally moves from None through Requested and Combining to Combined, and a failed
 * or canceled combine sets it back to None. Settings, listener and repository are set under the
 * service mutex.
 */
#include "Service/Media/ProxyCombineManager.h"

#include <chrono>
#include <memory>
#include <thread>

#include "Path.h"
#include "Repository/Proxy/ProxyDownloadShotData.h"
#include "Service/Media/DownloadShotRow.h"
#include "Service/Media/OutputJournal.h"
#include "Service/Media/ShotOutputSettings.h"
#include "Service/Media/ProxyShotCombiner.h"
#include "Service/Media/WorkFolder.h"
#include "Trellick/Model/ModelResult.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

namespace {

constexpr auto kCycle = std::chrono::milliseconds(100);
constexpr auto kNoWorkWait = std::chrono::seconds(1);
constexpr int kCombinedEventDelayMs = 1000;

} // namespace

ProxyCombineManager::ProxyCombineManager() : NetworkServiceBase("ProxyCombineManager")
{
    // Lets a new request wake the idle loop at once; without it the request could wait until
    // kNoWorkWait, one second, has passed.
    m_jobs.Requests().NotifyOnAdd(&WorkArrived());
}

ProxyCombineManager::~ProxyCombineManager()
{
    // The stop has to come first, because SetRepository refuses with MODEL_E_INVALID_STATE until
    // the service is Stopped and would leave the repository set.
    Stop(-1);
    SetRepository(nullptr);
}

Unknown* ProxyCombineManager::CreateInstance(IUnknown* /*pOuter*/, HRESULT* pHr)
{
    *pHr = S_OK;
    return new ProxyCombineManager();
}

HRESULT ProxyCombineManager::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    // Each cast selects the base whose function table the caller expects; handing out this without
    // it could give a pointer to the wrong base.
    if (iid == IID_IProxyCombineManager)
        return GetInterface(static_cast<IProxyCombineManager*>(this), ppOut);
    if (iid == IID_IRepositorySetter)
        return GetInterface(static_cast<IRepositorySetter*>(this), ppOut);
    return NetworkServiceBase::NonDelegatingQueryInterface(iid, ppOut);
}

void ProxyCombineManager::OnSetLogManager(appfw::logging::ILogManager*) {}

// Invalid settings are refused as a whole and the previous ones stay. Unlike the listener and the
// repository, settings may change while the service runs, but OnRun reads the number of parallel
// combines just once, so a new number counts from the next start.
HRESULT ProxyCombineManager::SetCombineSettings(const ProxyCombineSettings& settings)
{
    if (!IsValidShotOutputSettings(settings))
        return MODEL_E_SETTINGS;
    std::lock_guard<std::mutex> lock(ServiceMutex());
    m_settings = settings;
    return S_OK;
}

// Returns a copy, so the caller works on one consistent set. It must not be called with the
// service mutex held, since a std::mutex cannot be locked twice by one thread.
ProxyCombineSettings ProxyCombineManager::GetCombineSettings()
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    return m_settings;
}

HRESULT ProxyCombineManager::SetCombineEventListener(IProxyCombineEventListener* pListener)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    // The notify methods read m_pListener without taking the mutex, so it may change only while
    // the service is stopped. Null is accepted and turns the events off.
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    m_pListener = pListener;
    return S_OK;
}

HRESULT ProxyCombineManager::SetRepository(IRepository* pRepository)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    // The same rule as for the listener: the requests and the service thread use the repository
    // without the mutex, so it must not be exchanged under them.
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    return m_repository.Set(pRepository);
}

HRESULT ProxyCombineManager::CombineShot(long long shotId, bool force, bool manual)
{
    {
        std::lock_guard<std::mutex> lock(ServiceMutex());
        // The status test and the entry into the operation share one lock, so the status cannot
        // change between the two.
        if (StatusLocked() != ServiceStatus::Running || !EnterOperationLocked())
            return MODEL_E_INVALID_STATE;
    }
    // Without the service mutex: the listener hears the request on this
    // thread and may call the service back.
    const OperationScope operation(*this);
    // The third argument puts the request at the front of the queue, ahead of the interrupted
    // combines that OnStart appends at the back.
    const HRESULT hr = AddShotCombineRequest(shotId, force, true, manual);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to request shot combine. : ShotID=%lld", static_cast<unsigned>(hr), shotId);
        return hr;
    }
    return S_OK;
}

HRESULT ProxyCombineManager::GetDownloadShot(long long shotId, ComPtr<IProxyDownloadShotData>& row)
{
    return DownloadShotRow::Read(m_repository.Get(), shotId, m_log, row);
}

HRESULT ProxyCombineManager::AddShotCombineRequest(long long shotId, bool force, bool toFront, bool manual)
{
    ComPtr<IProxyDownloadShotData> row;
    const HRESULT hr = GetDownloadShot(shotId, row);
    if (FAILED(hr))
        return hr;

    if (row->Status() == ShotStatus::None || force)
    {
        row->SetStatus(ShotStatus::Requested);
        // Needed for a shot that was suspended before: StartShotCombine drops a request whose row
        // still carries the flag.
        row->SetSuspendFlag(false);
        const ProxyDownloadShotDataProperty properties[] = {ProxyDownloadShotDataProperty::Status,
                                                            ProxyDownloadShotDataProperty::SuspendFlag};
        if (FAILED(m_repository.Get()->UpdateDownloadShot(shotId, row, properties, 2)))
            LOG_ERROR(m_log, "Failed to update download shot status. : ShotID=%lld", shotId);
        else
            NotifyCombineStatus(shotId, CombineStatus::Requested, manual);
    }

    // The request is queued whether or not the row was changed above; StartShotCombine reads the
    // row afresh when a worker is free.
    m_jobs.Requests().AddRequest(ShotCombineRequest{shotId, force, manual}, toFront);
    return S_OK;
}

HRESULT ProxyCombineManager::OnStart()
{
    IProxyRepository* pRepository = m_repository.Get();
    if (pRepository == nullptr)
        return MODEL_E_INVALID_STATE;

    const WorkFolder folder(GetCombineSettings().workDirectory, kWorkFolderName);
    HRESULT hr = folder.Create();
    // The caller gets the output device's code whatever the cause was; the actual failure is found
    // only in the log.
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to create working directory. : Path=%s", static_cast<unsigned>(hr),
                  folder.Path().c_str());
        return MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE;
    }

    ComPtr<IRepositoryDataList> rows;
    hr = pRepository->GetDownloadShots(&rows);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to get download shot data.", static_cast<unsigned>(hr));
        return hr;
    }
    // Has to happen before a worker runs, because the notes and outputs of a new run would
    // otherwise be taken for those of an interrupted one.
    RemoveInterruptedOutputs(rows);

    m_resumedShots.clear();
    for (int i = 0; rows && i < rows->GetCount(); ++i)
    {
        ComPtr<IProxyDownloadShotData> row;
        if (FAILED(ComPtr<IRepositoryData>(rows->GetAt(i)).As(IID_IProxyDownloadShotData, row)))
            continue;
        // Traced for three rows: Combined is left alone, Combining becomes Requested and is queued
        // again, and Downloaded is set back to None without a request.
        const ShotStatus status = row->Status();
        if (status == ShotStatus::None || status == ShotStatus::Combined)
            continue;
        // A combine that was queued or running when the program ended is
        // requested again, as the automatic combine after a download does.
        const bool interrupted = status == ShotStatus::Requested || status == ShotStatus::Combining;
        if (interrupted)
        {
            row->SetStatus(ShotStatus::Requested);
            row->SetSuspendFlag(false);
            const ProxyDownloadShotDataProperty properties[] = {ProxyDownloadShotDataProperty::Status,
                                                                ProxyDownloadShotDataProperty::SuspendFlag};
            hr = pRepository->UpdateDownloadShot(row->ShotID(), row, properties, 2);
        }
        else
        {
            row->SetStatus(ShotStatus::None);
            hr = pRepository->UpdateDownloadShot(row->ShotID(), row, ProxyDownloadShotDataProperty::Status);
        }
        // One row that cannot be written does not fail the start. It is neither queued nor
        // announced, and the loop goes on with the next.
        if (FAILED(hr))
        {
            LOG_WARN(m_log, "[0x%08X] Failed to get update combine shot status. : ShotID=%lld",
                     static_cast<unsigned>(hr), row->ShotID());
            continue;
        }
        if (interrupted)
        {
            // Forced and not manual, and added at the back, so that interrupted shots keep the
            // order in which the repository lists them.
            m_jobs.Requests().AddRequest(ShotCombineRequest{row->ShotID(), true, false}, false);
            m_resumedShots.push_back(row->ShotID());
        }
    }
    return S_OK;
}

void ProxyCombineManager::RemoveInterruptedOutputs(IRepositoryDataList* pRows)
{
    const ProxyCombineSettings settings = GetCombineSettings();
    const OutputJournal journal(WorkFolder(settings.workDirectory, kWorkFolderName));
    for (const auto& [shotId, entries] : journal.ReadAll())
    {
        // Kept when the run's file is the one its row records: the program
        // ended between recording it and dropping the note.
        std::string recorded;
        for (int i = 0; pRows != nullptr && i < pRows->GetCount(); ++i)
        {
            ComPtr<IProxyDownloadShotData> row;
            if (SUCCEEDED(ComPtr<IRepositoryData>(pRows->GetAt(i)).As(IID_IProxyDownloadShotData, row)) &&
                row->ShotID() == shotId && row->Status() == ShotStatus::Combined)
                recorded = util::Path::combine(util::Path::combine(settings.downloadDirectory, row->AssetPath()),
                                               row->FileName());
        }
        // Only a note with exactly one entry can match the row. With the download directory /d,
        // asset path A and file name 7.mp4, the recorded file is /d/A/7.mp4, and a note naming
        // just that path leaves it in place. When no Combined row exists for the shot, recorded
        // stays empty and the outputs go.
        const bool kept = !recorded.empty() && entries.size() == 1 && entries.front().path == recorded;
        if (!kept)
        {
            for (const OutputJournal::Entry& entry : entries)
                LOG_WARN(m_log, "Remove the output of an interrupted combine. : ShotID=%lld, Path=%s", shotId,
                         entry.path.c_str());
            OutputJournal::Remove(entries, settings.downloadDirectory);
        }
        // The note goes in both cases, so an interrupted run is dealt with once.
        journal.Drop(shotId);
    }
}

HRESULT ProxyCombineManager::OnRun()
{
    // OnStart only collected these shots. They are announced before the first worker starts, so
    // the listener hears Requested ahead of Combining.
    for (const long long shotId : m_resumedShots)
        NotifyCombineStatus(shotId, CombineStatus::Requested, false);
    m_resumedShots.clear();

    JobQueue<ShotCombineRequest, ProxyShotCombiner>::Hooks hooks;
    hooks.stopRequested = [this] { return IsStopRequested(); };
    // With no combine running nor waiting the loop waits for a request (the queue wakes it).
    hooks.wait = [this](bool idle) {
        // The short wait is needed while combines run, because the loop learns of their end only
        // by asking each worker in every cycle.
        if (idle)
            WaitForWork(kNoWorkWait);
        else
            WaitForStop(kCycle);
    };
    hooks.start = [this](ProxyShotCombiner& worker, const ShotCombineRequest& request) {
        // Any result but S_OK leaves the worker idle. JobQueue has already taken the request out
        // by then, so that of a suspended shot is gone and not tried again.
        return StartShotCombine(&worker, request.shotId, request.manual) == S_OK;
    };
    hooks.finish = [this](ProxyShotCombiner& worker) { CollectResult(worker); };
    // Workers ended by the service's stop are collected like the others, so their rows and notes
    // are settled before the remaining rows are reset below.
    hooks.stopped = hooks.finish;
    m_jobs.Run(
        GetCombineSettings().parallelCombines, "ProxyShotCombiner",
        [this](const char* name) { return std::make_unique<ProxyShotCombiner>(*this, name); }, LogManager(), hooks);
    // Only now has every worker ended, so a row that is still Requested or Combining has nobody
    // left to finish it.
    const HRESULT hr = ResetUnfinishedRows();
    RemoveWorkFolder();
    return hr;
}

// Requests still waiting at an orderly stop lose their Requested status here, so the next OnStart
// does not resume them. After an abrupt end this has not run, and the statuses it left are what
// OnStart recognises as interrupted. A row that cannot be written is logged and the others are
// still handled.
HRESULT ProxyCombineManager::ResetUnfinishedRows()
{
    ComPtr<IRepositoryDataList> rows;
    HRESULT hr = m_repository.Get()->GetDownloadShots(&rows);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to get download shot data.(0x%08X)", static_cast<unsigned>(hr));
        return hr;
    }
    for (int i = 0; rows && i < rows->GetCount(); ++i)
    {
        ComPtr<IProxyDownloadShotData> row;
        if (FAILED(ComPtr<IRepositoryData>(rows->GetAt(i)).As(IID_IProxyDownloadShotData, row)))
            continue;
        const ShotStatus status = row->Status();
        if (status == ShotStatus::None || status == ShotStatus::Downloaded || status == ShotStatus::Combined)
            continue;
        row->SetStatus(ShotStatus::None);
        row->SetFileName("");
        const ProxyDownloadShotDataProperty properties[] = {ProxyDownloadShotDataProperty::Status,
                                                            ProxyDownloadShotDataProperty::FileName};
        hr = m_repository.Get()->UpdateDownloadShot(row->ShotID(), row, properties, 2);
        if (FAILED(hr))
            LOG_WARN(m_log, "Failed to get update download shot status.(0x%08X) : ShotID=%lld",
                     static_cast<unsigned>(hr), row->ShotID());
    }
    return S_OK;
}

void ProxyCombineManager::RemoveWorkFolder()
{
    // Only the service's own folder: the work directory may hold other things.
    const WorkFolder folder(GetCombineSettings().workDirectory, kWorkFolderName);
    const HRESULT hr = folder.Remove();
    if (FAILED(hr))
        LOG_WARN(m_log, "[0x%08X] Failed to remove working directory. : Path=%s", static_cast<unsigned>(hr),
                 folder.Path().c_str());
}

// Called by the loop only after the worker has ended, so its result no longer changes while it is
// read. The reference stays good until StartShotCombine gives the worker its next shot.
void ProxyCombineManager::CollectResult(ProxyShotCombiner& worker)
{
    const ProxyShotCombiner::CombineResult& result = worker.result;
    if (FAILED(result.hr))
        LOG_ERROR(m_log, "[0x%08X] Failed to combine. : Shot=%lld(%s)", static_cast<unsigned>(result.hr),
                  result.shotId, result.shotNumber.c_str());
    const HRESULT finished =
        FinishShotCombine(result.shotId, result.hr, result.fileName.c_str(), result.manual, result.toolMessage);
    if (FAILED(finished))
        LOG_ERROR(m_log, "[0x%08X] Failed to finish combine. : Shot=%lld(%s)", static_cast<unsigned>(result.hr),
                  result.shotId, result.shotNumber.c_str());
    // The outcome is on the row, or there is no row to put it on; an outcome
    // that could not be written keeps its note.
    if (SUCCEEDED(finished) || finished == MODEL_E_NOT_FOUND)
        OutputJournal(WorkFolder(GetCombineSettings().workDirectory, kWorkFolderName)).Drop(worker.shotId);
}

HRESULT ProxyCombineManager::StartShotCombine(ProxyShotCombiner* pWorker, long long shotId, bool manual)
{
    ComPtr<IProxyDownloadShotData> row;
    HRESULT hr = GetDownloadShot(shotId, row);
    if (FAILED(hr))
        return hr;
    const std::string number = ProxyDownloadShotData::GetShotNumber(row);

    // Tested on the row just read, since the shot may have been suspended while its request was
    // waiting. S_FALSE tells the start hook that the worker was not used.
    if (row->SuspendFlag())
    {
        LOG_INFO(m_log, "[0x%08X] Shot combine canceled. : Shot=(%lld, %s)", 0u, row->ShotID(), number.c_str());
        return S_FALSE;
    }

    // The worker may have run an earlier shot. That run has to be over before its fields are
    // overwritten and it is started again.
    pWorker->Stop(-1);
    pWorker->shotId = shotId;
    pWorker->manual = manual;
    hr = pWorker->Start();
    if (hr != S_OK)
    {
        if (SUCCEEDED(hr))
            hr = E_FAIL;
        LOG_ERROR(m_log, "[0x%08X] Failed to start proxy shot combine. : ShotID=%lld", static_cast<unsigned>(hr),
                  shotId);
        return hr;
    }

    row->SetStatus(ShotStatus::Combining);
    hr = m_repository.Get()->UpdateDownloadShot(row->ShotID(), row, ProxyDownloadShotDataProperty::Status);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to update download shot status.(0x%08X) : Shot=(%lld, %s)",
                  static_cast<unsigned>(hr), row->ShotID(), number.c_str());
        // The worker runs on regardless: keep it so its result is recorded.
        return S_OK;
    }
    NotifyCombineStatus(row->ShotID(), CombineStatus::Combining, manual);
    return S_OK;
}

HRESULT ProxyCombineManager::FinishShotCombine(long long shotId, int hr, const char* fileName, bool manual,
                                               const std::string& toolMessage)
{
    ComPtr<IProxyDownloadShotData> row;
    // The row is read again because it may have gone while the combine ran; CollectResult takes
    // MODEL_E_NOT_FOUND as a reason to drop the note.
    HRESULT result = GetDownloadShot(shotId, row);
    if (FAILED(result))
        return result;

    const ProxyDownloadShotDataProperty properties[] = {ProxyDownloadShotDataProperty::Status,
                                                        ProxyDownloadShotDataProperty::FileName};
    // Only S_OK counts as combined. A canceled run arrives as S_FALSE and takes the path below,
    // which resets the row and clears its file name.
    if (hr == S_OK)
    {
        row->SetStatus(ShotStatus::Combined);
        row->SetFileName(fileName != nullptr ? fileName : "");
        result = m_repository.Get()->UpdateDownloadShot(row->ShotID(), row, properties, 2);
        if (FAILED(result))
        {
            // Returns before the event, so the listener is not told of a Combined status that the
            // row does not have.
            LOG_ERROR(m_log, "Failed to update download shot status.(0x%08X) : ShotID=%lld",
                      static_cast<unsigned>(result), row->ShotID());
            return result;
        }
        // The row is written a second before the listener hears of it. The loop's own thread
        // sleeps here, so no other combine is started or collected meanwhile: of three that end
        // together, the last is announced about three seconds later.
        std::this_thread::sleep_for(std::chrono::milliseconds(kCombinedEventDelayMs));
        NotifyCombineStatus(row->ShotID(), CombineStatus::Combined, manual);
        return S_OK;
    }

    row->SetStatus(ShotStatus::None);
    row->SetFileName("");
    m_repository.Get()->UpdateDownloadShot(row->ShotID(), row, properties, 2);
    // Every failure is shown as one on the shot's row; a canceled combine
    // leaves the row as it was before.
    if (FAILED(hr))
        NotifyCombineStatusError(row->ShotID());
    else
        NotifyCombineStatus(row->ShotID(), CombineStatus::Unknown, manual);
    // Sent after a cancel as well, then with the value 1, so a listener has to tell a cancel from
    // a failure by the sign of hr.
    NotifyCombineError(row->ShotID(), hr, toolMessage);
    return S_OK;
}

// The listener is called directly on the current thread: the caller's for a request made through
// CombineShot, the service's for the rest. It therefore has to cope with calls from more than one
// thread.
void ProxyCombineManager::NotifyCombineStatus(long long shotId, CombineStatus status, bool manual)
{
    if (m_pListener != nullptr)
        m_pListener->OnShotCombineStatusChanged(shotId, status, manual);
    LOG_INFO(m_log, "Shot combine status updated. : ShotID=%lld, Status=%s", shotId, ToCombineStatusString(status));
}

void ProxyCombineManager::NotifyCombineStatusError(long long shotId)
{
    if (m_pListener != nullptr)
        m_pListener->OnShotCombineStatusError(shotId);
    LOG_INFO(m_log, "Shot combine status updated. : ShotID=%lld, Status=Error", shotId);
}

void ProxyCombineManager::NotifyCombineError(long long shotId, int hr, const std::string& toolMessage)
{
    if (m_pListener != nullptr)
        m_pListener->OnShotCombineError(hr, toolMessage.c_str());
    LOG_TRACE(m_log, "Shot combine failed.(0x%08X) : ShotID=%lldd", static_cast<unsigned>(hr), shotId);
}

} // namespace Trellick::Model::Service
