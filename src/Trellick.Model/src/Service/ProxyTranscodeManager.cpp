/*
 * Runs shot transcodes on a fixed set of workers and keeps each shot's row in step with its
 * progress. A request marks the row as requested and enters the transcode queue, from which the
 * run loop gives it to an idle worker; when the worker finishes, its result goes back into the row
 * and to the listener. Shots still being combined are parked in a second queue, which a monitor
 * thread retries at intervals. Requested and Transcoding are states of the current run only, so
 * both the start and the end of a run reset rows left in them. Settings and status are guarded by
 * the service mutex; repository and listener can change only while the service is stopped.
 */
#include "ProxyTranscodeManager.h"

#include <chrono>
#include <deque>
#include <list>
#include <memory>
#include <thread>
#include <vector>

#include "ServiceContainer.h"
#include "Repository/ProxyDownloadShotData.h"
#include "Service/ProxyShotTranscode.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/ProxyDownloadShotDataProperty.h"
#include "comptr.h"
#include "util/String.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

namespace {

const char* ExtensionOf(TransType transType)
{
    switch (transType)
    {
    case TransType::MP4:
        return ".mp4";
    case TransType::MXF:
        return ".mxf";
    default:
        return ".m3u8";
    }
}

// Tells whether the type may be used as a bit of the row's transcode type mask;
// FinishShotTranscode uses no bit for other values.
bool IsFormatBit(TransType transType)
{
    return transType == TransType::HLS || transType == TransType::MP4 || transType == TransType::MXF;
}

// Gives a borrowed pointer that the caller must not release and may use only while the list lives.
// Null means a missing entry or one of another kind.
IProxyDownloadShotData* RowAt(IRepositoryDataList* pList, int index)
{
    IRepositoryData* pData = pList->GetAt(index);
    void* pOut = nullptr;
    if (pData == nullptr || FAILED(pData->QueryInterface(IID_IProxyDownloadShotData, &pOut)))
        return nullptr;
    auto* pRow = static_cast<IProxyDownloadShotData*>(pOut);
    pRow->Release(); // the list keeps it alive
    return pRow;
}

} // namespace

ProxyTranscodeManager::ProxyTranscodeManager() : NetworkServiceBase("ProxyTranscodeManager") {}

// The run must end before the repository is dropped, because its threads use it and SetRepository
// refuses unless the service is stopped. Stopping here, while this class is still whole, also
// keeps its overrides callable.
ProxyTranscodeManager::~ProxyTranscodeManager()
{
    Stop(-1);
    SetRepository(nullptr);
}

Unknown* ProxyTranscodeManager::CreateInstance(IUnknown* /*pOuter*/, HRESULT* pHr)
{
    // The nothrow form returns null when memory runs out, which is then reported through pHr
    // instead of an exception.
    auto* pManager = new (std::nothrow) ProxyTranscodeManager();
    if (pHr != nullptr)
        *pHr = pManager != nullptr ? S_OK : E_OUTOFMEMORY;
    return pManager;
}

HRESULT ProxyTranscodeManager::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    // The casts choose the base whose pointer matches the requested id; a plain this could have
    // the wrong address for it.
    if (iid == IID_IProxyTranscodeManager)
        return GetInterface(static_cast<IProxyTranscodeManager*>(this), ppOut);
    if (iid == IID_IRepositorySetter)
        return GetInterface(static_cast<IRepositorySetter*>(this), ppOut);
    return NetworkServiceBase::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT ProxyTranscodeManager::SetTranscodeSettings(const ProxyTranscodeSettings& settings)
{
    // All three directories must be given and the file name rule must be 1, 2 or 3; otherwise the
    // earlier settings stay in force.
    if (settings.dataDirectory.empty() || settings.downloadDirectory.empty() || settings.workDirectory.empty() ||
        settings.fileNameRule < 1 || settings.fileNameRule > 3)
        return MODEL_E_SETTINGS;
    std::lock_guard<std::mutex> lock(ServiceMutex());
    m_settings = settings;
    return S_OK;
}

HRESULT ProxyTranscodeManager::SetTranscodeEventListener(IProxyTranscodeEventListener* pListener)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    // Run and monitor threads read the listener pointer without a lock, so it may change only
    // while neither exists.
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    m_pListener = pListener;
    return S_OK;
}

// Requests made here go to the front of the queue, ahead of the ones the monitor moves over. S_OK
// also covers a shot that was parked because it is being combined and one that is already
// requested or transcoding.
HRESULT ProxyTranscodeManager::TranscodeShot(long long shotId, bool force, TransType transType)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    if (StatusLocked() != ServiceStatus::Running)
        return MODEL_E_INVALID_STATE;
    // A format outside the three would give no ffmpeg arguments.
    if (!IsFormatBit(transType))
        return E_INVALIDARG;
    const HRESULT hr = AddShotTranscodeRequest(shotId, force, true, transType);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to request shot transcode.(0x%08X) : ShotID=%lld", static_cast<unsigned>(hr), shotId);
        return hr;
    }
    return S_OK;
}

HRESULT ProxyTranscodeManager::SetRepository(IRepository* pRepository)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    return m_repository.Set(pRepository);
}

// Gives threads outside the lock a consistent copy. The caller must not hold the service mutex,
// which is not recursive.
ProxyTranscodeSettings ProxyTranscodeManager::CopySettings()
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    return m_settings;
}

// Rebuilds the comma-separated file list of a shot so that it holds one file per format. With
// "a.m3u8,a.mp4" and the new MP4 file "b.mp4" the result is "a.m3u8,b.mp4"; with remove set it is
// "a.m3u8".
std::string ProxyTranscodeManager::GetRegistTranscodeFileName(bool remove, TransType transType, std::string list,
                                                              const char* fileName)
{
    const std::string name = fileName != nullptr ? fileName : "";
    if (list.empty())
        return remove ? "" : name;
    const std::string ext = ExtensionOf(transType);
    std::string result;
    for (const auto& entry : util::String::split(list, std::string(",")))
    {
        // An entry belongs to the format if the extension occurs anywhere in it; such entries are
        // dropped, to be replaced or removed.
        if (entry.find(ext) != std::string::npos)
            continue;
        if (!result.empty())
            result += ',';
        result += entry;
    }
    if (remove)
        return result;
    // Avoids a leading comma when the only earlier entry was the one just replaced.
    return result.empty() ? name : result + "," + name;
}

// Marks the shot as requested and queues it. It is reached from TranscodeShot with the service
// mutex held and from the monitor thread without it, so it must not take that mutex itself.
// S_FALSE means the shot was parked, and S_OK may also mean that nothing had to be done.
HRESULT ProxyTranscodeManager::AddShotTranscodeRequest(long long shotId, bool force, bool toFront,
                                                       TransType transType)
{
    IProxyRepository* pRepository = m_repository.Get();
    if (pRepository == nullptr)
        return MODEL_E_INVALID_STATE;
    ComPtr<IProxyDownloadShotData> row;
    HRESULT hr = pRepository->GetDownloadShot(shotId, &row);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to query downlod shot.(0x%08X) : ShotID=%lld", static_cast<unsigned>(hr), shotId);
        return hr;
    }
    if (!row)
    {
        LOG_ERROR(m_log, "Not found downlod shot. : ShotID=%lld", shotId);
        return MODEL_E_NOT_FOUND;
    }
    // The row is left unchanged while the shot is being combined. The request is parked without
    // its force flag, so StartShotTranscode applies its own checks when the monitor brings it
    // back.
    if (row->Status() == ShotStatus::Combining)
    {
        m_waitingQueue.AddRequest({shotId, false, transType}, false);
        LOG_INFO(m_log, "Transcode skip for shot combining.(0x%08X) : Shot=(%lld, %s)", 0u, shotId,
                 ProxyDownloadShotData::GetShotNumber(row.Get()).c_str());
        return S_FALSE;
    }
    const TranscodeStatus status = row->TransStatus();
    // One pending transcode per shot is enough. This test relies on the resets at start and end of
    // a run: a stale Requested row would make each new request end here without being queued.
    if (status == TranscodeStatus::Requested || status == TranscodeStatus::Transcoding)
        return S_OK;

    row->SetTransStatus(TranscodeStatus::Requested);
    // StartShotTranscode cancels a shot whose suspend flag is set, so an old flag must be cleared
    // for the new request to run.
    row->SetSuspendFlag(false);
    const ProxyDownloadShotDataProperty properties[] = {ProxyDownloadShotDataProperty::TransStatus,
                                                        ProxyDownloadShotDataProperty::SuspendFlag};
    // The row is written before the request is queued. In the reverse order the run thread could
    // already have set Transcoding, and this write would put it back to Requested.
    hr = pRepository->UpdateDownloadShot(shotId, row.Get(), properties, 2);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to update download shot status. : ShotID=%lld", shotId);
        return hr;
    }
    // Told before queueing, so that the listener hears Requested ahead of Transcoding. From
    // TranscodeShot this call runs under the service mutex, so a listener must not call back into
    // a method that locks it.
    if (m_pListener != nullptr)
        m_pListener->OnTranscodeStateChanged(shotId, TranscodeStatus::Requested);
    m_transcodeQueue.AddRequest({shotId, force, transType}, toFront);
    return S_OK;
}

// Gives one queued request to an idle worker. Only S_OK means the worker is now busy; S_FALSE
// means the request was dropped because the shot is suspended, already transcoded or being
// combined. The row is read afresh, since it may have changed while the request waited.
HRESULT ProxyTranscodeManager::StartShotTranscode(ProxyShotTranscode* pWorker, long long shotId, bool force,
                                                  TransType transType)
{
    IProxyRepository* pRepository = m_repository.Get();
    ComPtr<IProxyDownloadShotData> row;
    HRESULT hr = pRepository->GetDownloadShot(shotId, &row);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to query download shot.(0x%08X) : ShotID=%lld", static_cast<unsigned>(hr), shotId);
        return hr;
    }
    if (!row)
    {
        LOG_ERROR(m_log, "Not found download shot. : ShotID=%lld", shotId);
        return MODEL_E_NOT_FOUND;
    }
    const std::string number = ProxyDownloadShotData::GetShotNumber(row.Get());
    // Tested ahead of force, so a suspended shot is skipped even when the transcode is forced.
    if (row->SuspendFlag())
    {
        LOG_INFO(m_log, "Shot transcode canceled.(0x%08X) : Shot=(%lld, %s)", 0u, shotId, number.c_str());
        return S_FALSE;
    }
    // Force repeats a finished transcode and also passes over the combining check.
    if (!force)
    {
        if (row->TransStatus() == TranscodeStatus::Transcoded)
        {
            LOG_INFO(m_log, "Already transcode.(0x%08X) : Shot=(%lld, %s)", 0u, shotId, number.c_str());
            return S_FALSE;
        }
        if (row->Status() == ShotStatus::Combining)
        {
            LOG_INFO(m_log, "Transcode skip for shot combining.(0x%08X) : Shot=(%lld, %s)", 0u, shotId,
                     number.c_str());
            return S_FALSE;
        }
    }

    // The worker object is reused, so its previous run must have ended before the input is
    // overwritten.
    pWorker->Stop(-1);
    pWorker->SetInput(shotId, transType);
    hr = pWorker->Start();
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to start proxy shot transcode. : ShotID=%lld", shotId);
        return hr;
    }
    // Set only after the worker has started, so a failed start does not leave the row showing a
    // transcode in progress.
    row->SetTransStatus(TranscodeStatus::Transcoding);
    hr = pRepository->UpdateDownloadShot(shotId, row.Get(), ProxyDownloadShotDataProperty::TransStatus);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to update download shot status.(0x%08X) : Shot=(%lld, %s)",
                  static_cast<unsigned>(hr), shotId, number.c_str());
        return hr;
    }
    if (m_pListener != nullptr)
        m_pListener->OnTranscodeStateChanged(shotId, TranscodeStatus::Transcoding);
    return S_OK;
}

// Records a worker's outcome in the row and tells the listener. The hr argument is the outcome of
// the transcode, while the return value only says whether the row could be loaded and, after a
// success, stored.
HRESULT ProxyTranscodeManager::FinishShotTranscode(long long shotId, int hr, const char* fileName,
                                                   TransType transType)
{
    IProxyRepository* pRepository = m_repository.Get();
    ComPtr<IProxyDownloadShotData> row;
    HRESULT result = pRepository->GetDownloadShot(shotId, &row);
    if (FAILED(result))
    {
        LOG_ERROR(m_log, "Failed to query downlod shot.(0x%08X) : ShotID=%lld", static_cast<unsigned>(result), shotId);
        return result;
    }
    if (!row)
    {
        LOG_ERROR(m_log, "Not found downlod shot. : ShotID=%lld", shotId);
        return MODEL_E_NOT_FOUND;
    }
    const ProxyDownloadShotDataProperty properties[] = {ProxyDownloadShotDataProperty::TransStatus,
                                                        ProxyDownloadShotDataProperty::TranscodeFileName,
                                                        ProxyDownloadShotDataProperty::TranscodeType};
    // A type outside the three formats gives 0, which leaves the mask unchanged in both the OR and
    // the AND below.
    const int bit = IsFormatBit(transType) ? static_cast<int>(transType) : 0;
    // Only S_OK counts as success; S_FALSE and other non-negative codes take the path below, which
    // removes the format from the row.
    if (hr == S_OK)
    {
        row->SetTranscodeFileName(
            GetRegistTranscodeFileName(false, transType, row->TranscodeFileName(), fileName).c_str());
        row->SetTransStatus(TranscodeStatus::Transcoded);
        // Adds this format and keeps the bits of formats made earlier; the file list above is
        // merged in the same way.
        row->SetTranscodeType(row->TranscodeType() | bit);
        // The listener hears of completion only once the row is stored, so a handler that reads
        // the row finds the new file.
        result = pRepository->UpdateDownloadShot(shotId, row.Get(), properties, 3);
        if (FAILED(result))
        {
            LOG_ERROR(m_log, "Failed to update download shot status.(0x%08X) : ShotID=%lld",
                      static_cast<unsigned>(result), shotId);
            return result;
        }
        if (m_pListener != nullptr)
        {
            m_pListener->OnTranscodeStateChanged(shotId, TranscodeStatus::Transcoded);
            m_pListener->OnTranscodeCompleted(shotId, 0);
        }
        return S_OK;
    }

    // The state returns to None, so the shot can be requested again. This format's bit and file
    // entry go with it, while other formats stay recorded.
    row->SetTransStatus(TranscodeStatus::None);
    row->SetTranscodeType(row->TranscodeType() & ~bit);
    row->SetTranscodeFileName(
        GetRegistTranscodeFileName(true, transType, row->TranscodeFileName(), nullptr).c_str());
    pRepository->UpdateDownloadShot(shotId, row.Get(), properties, 3);
    // For this code the listener gets a state error in place of the change to None, although the
    // row holds None in both cases.
    if (hr == MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN)
    {
        if (m_pListener != nullptr)
            m_pListener->OnTranscodeStateError(shotId);
        NotifyTranscodeError(shotId, hr);
    }
    else
    {
        if (m_pListener != nullptr)
            m_pListener->OnTranscodeStateChanged(shotId, TranscodeStatus::None);
        // A non-negative code other than S_OK ends without an error notice; the listener just sees
        // the state return to None.
        if (hr < 0)
            NotifyTranscodeError(shotId, hr);
    }
    return S_OK;
}

void ProxyTranscodeManager::NotifyTranscodeError(long long shotId, int hr)
{
    if (m_pListener != nullptr)
        m_pListener->OnTranscodeError(hr);
    LOG_TRACE(m_log, "Shot transcode failed.(0x%08X) : ShotID=%lldd", static_cast<unsigned>(hr), shotId);
}

void ProxyTranscodeManager::OnSetLogManager(appfw::logging::ILogManager* /*pManager*/) {}

// Prepares a run: checks that a repository is set, makes sure the work directory exists and resets
// rows from an earlier run. A failure here is returned as the start result, except that a single
// row that cannot be updated is only logged.
HRESULT ProxyTranscodeManager::OnStart()
{
    IProxyRepository* pRepository = m_repository.Get();
    if (pRepository == nullptr)
        return MODEL_E_INVALID_STATE;
    std::shared_ptr<appfw::io::IFileOperation> file;
    // The container reports a missing service by exception, which is turned into a result code
    // here.
    try
    {
        file = ServiceContainer::Instance().GetContainer().GetInstance<appfw::io::IFileOperation>();
    }
    catch (const std::exception&)
    {
        return E_FAIL;
    }
    // Any answer but S_OK leads to an attempt to create the directory, so a failed check is not
    // fatal by itself.
    if (file->IsExistDirectory(m_settings.workDirectory.c_str()) != S_OK)
    {
        const HRESULT hr = file->CreateDirectory(m_settings.workDirectory.c_str());
        if (FAILED(hr))
        {
            LOG_ERROR(m_log, "Failed to create working directory.(0x%08X) : Path=%s", static_cast<unsigned>(hr),
                      m_settings.workDirectory.c_str());
            return hr;
        }
    }

    ComPtr<IRepositoryDataList> rows;
    const HRESULT hr = pRepository->GetDownloadShots(&rows);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to get download shot data.(0x%08X)", static_cast<unsigned>(hr));
        return hr;
    }
    // Rows still marked from a run that ended without its own cleanup are set to None;
    // AddShotTranscodeRequest would otherwise treat them as pending and ignore new requests. The
    // list pointer may be empty, which simply means no rows.
    for (int i = 0; rows && i < rows->GetCount(); ++i)
    {
        IProxyDownloadShotData* pRow = RowAt(rows.Get(), i);
        if (pRow == nullptr || pRow->TransStatus() == TranscodeStatus::None ||
            pRow->TransStatus() == TranscodeStatus::Transcoded)
            continue;
        pRow->SetTransStatus(TranscodeStatus::None);
        const HRESULT updated =
            pRepository->UpdateDownloadShot(pRow->ShotID(), pRow, ProxyDownloadShotDataProperty::TransStatus);
        if (FAILED(updated))
            LOG_WARN(m_log, "Failed to get update download shot status.(0x%08X) : ShotID=%lld",
                     static_cast<unsigned>(updated), pRow->ShotID());
    }
    return S_OK;
}

// Removes the work directory. Failure is only logged and S_OK returned, so leftover files do not
// keep the service from stopping.
HRESULT ProxyTranscodeManager::OnStop()
{
    try
    {
        auto file = ServiceContainer::Instance().GetContainer().GetInstance<appfw::io::IFileOperation>();
        const HRESULT hr = file->RemoveDirectory(m_settings.workDirectory.c_str());
        if (FAILED(hr))
            LOG_WARN(m_log, "Failed to remove working directory.(0x%08X) : Path=%s", static_cast<unsigned>(hr),
                     m_settings.workDirectory.c_str());
    }
    catch (const std::exception&)
    {
        LOG_WARN(m_log, "Failed to remove working directory.(0x%08X) : Path=%s", static_cast<unsigned>(E_FAIL),
                 m_settings.workDirectory.c_str());
    }
    return S_OK;
}

// The service's main loop. It owns the workers and the monitor thread for the length of the run,
// and each worker is in exactly one of the idle and running lists, which hold plain pointers into
// the owning vector.
HRESULT ProxyTranscodeManager::OnRun()
{
    const ProxyTranscodeSettings settings = CopySettings();
    // A setting below 1 still gives one worker; without one, queued requests would wait forever.
    // The count comes from a copy, so later setting changes do not alter it during the run.
    const int count = settings.parallelTranscodes < 1 ? 1 : settings.parallelTranscodes;
    std::vector<std::unique_ptr<ProxyShotTranscode>> workers;
    std::deque<ProxyShotTranscode*> idle;
    std::list<ProxyShotTranscode*> running;
    for (int i = 1; i <= count; ++i)
    {
        const std::string name = "ProxyShotTranscode(" + std::to_string(i) + ")";
        workers.push_back(std::make_unique<ProxyShotTranscode>(*this, name.c_str()));
        workers.back()->SetLogManager(LogManager());
        idle.push_back(workers.back().get());
    }

    std::thread monitor(&ProxyTranscodeManager::WaitingTranscodeMonitorThread, this);

    // Passes a finished worker's result on to the row; failures are logged, and the loop carries
    // on with the other shots.
    auto finish = [this](ProxyShotTranscode* pWorker) {
        const auto& result = pWorker->Result();
        if (result.hr < 0)
            LOG_ERROR(m_log, "Failed to transcode.(0x%08X) : Shot=%lld(%s)", static_cast<unsigned>(result.hr),
                      result.shotId, result.shotNumber.c_str());
        const HRESULT hr =
            FinishShotTranscode(result.shotId, result.hr, result.fileName.c_str(), result.transType);
        if (FAILED(hr))
            LOG_ERROR(m_log, "Failed to finish ranscode.(0x%08X) : Shot=%lld(%s)", static_cast<unsigned>(hr),
                      result.shotId, result.shotNumber.c_str());
    };

    while (!IsStopRequested())
    {
        ShotTranscodeRequest request;
        // The idle test comes first because GetRequest takes the request out of the queue; with
        // all workers busy it stays queued. At most one request is started per pass, so three
        // waiting shots need three passes, about 100 ms apart.
        if (!idle.empty() && m_transcodeQueue.GetRequest(request))
        {
            ProxyShotTranscode* pWorker = idle.front();
            // If the request is skipped or fails, the worker stays at the head of the idle list
            // and serves the next one.
            if (StartShotTranscode(pWorker, request.shotId, request.force, request.transType) == S_OK)
            {
                idle.pop_front();
                running.push_back(pWorker);
            }
        }
        for (auto it = running.begin(); it != running.end();)
        {
            if (!(*it)->IsFinished())
            {
                ++it;
                continue;
            }
            // The result is read before the worker becomes idle again, because its next start
            // overwrites it.
            finish(*it);
            idle.push_back(*it);
            // Erasing returns the following element, which is why the iterator is advanced only in
            // the branch above.
            it = running.erase(it);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    // A stop request also ends the transcodes in progress. Their results are still recorded, so
    // one that completed just before the stop keeps its file and the others go back to None.
    for (ProxyShotTranscode* pWorker : running)
    {
        // Repeats the stop in steps of 200 until the worker no longer reports a timeout, since its
        // result may be read only after its thread has ended.
        while (pWorker->Stop(200) == MODEL_E_TIMEOUT)
        {
        }
        const auto& result = pWorker->Result();
        FinishShotTranscode(result.shotId, result.hr, result.fileName.c_str(), result.transType);
    }
    // The lists of plain pointers are emptied before the workers they point to are destroyed.
    running.clear();
    idle.clear();
    workers.clear();
    // The monitor sees the same stop request. It may first finish a waiting pass and its
    // one-second sleep, so the join can take a little over a second.
    monitor.join();

    // Must follow the join: a last waiting pass could still mark a row as requested, and no worker
    // is left to serve it.
    return ResetUnfinishedRows();
}

// Sets rows that are still Requested or Transcoding back to None, which covers requests that were
// queued but not started. A row that cannot be updated is logged and the rest are still handled.
HRESULT ProxyTranscodeManager::ResetUnfinishedRows()
{
    IProxyRepository* pRepository = m_repository.Get();
    ComPtr<IRepositoryDataList> rows;
    const HRESULT hr = pRepository->GetDownloadShots(&rows);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to get download shot data.(0x%08X)", static_cast<unsigned>(hr));
        return hr;
    }
    const ProxyDownloadShotDataProperty properties[] = {ProxyDownloadShotDataProperty::TransStatus,
                                                        ProxyDownloadShotDataProperty::TranscodeFileName,
                                                        ProxyDownloadShotDataProperty::TranscodeType};
    for (int i = 0; rows && i < rows->GetCount(); ++i)
    {
        IProxyDownloadShotData* pRow = RowAt(rows.Get(), i);
        if (pRow == nullptr || (pRow->TransStatus() != TranscodeStatus::Requested &&
                                pRow->TransStatus() != TranscodeStatus::Transcoding))
            continue;
        // The row does not say which format its pending request asked for, so
        // the files already produced stay recorded.
        pRow->SetTransStatus(TranscodeStatus::None);
        const HRESULT updated = pRepository->UpdateDownloadShot(pRow->ShotID(), pRow, properties, 3);
        if (FAILED(updated))
            LOG_WARN(m_log, "Failed to get update download shot status.(0x%08X) : ShotID=%lld",
                     static_cast<unsigned>(updated), pRow->ShotID());
    }
    return S_OK;
}

// Retries the parked requests, once right at the start and then each time the interval has passed.
void ProxyTranscodeManager::WaitingTranscodeMonitorThread()
{
    // At least one second, so that 0 or a negative setting does not make every turn of the loop a
    // pass.
    const int periodSec = std::max(1, CopySettings().monitoringIntervalSec);
    auto reference = std::chrono::system_clock::now();
    bool first = true;
    while (!IsStopRequested())
    {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now() - reference);
        // With an interval of 30 a pass is due once more than 30000 ms have gone by, counted from
        // the end of the previous pass.
        if (first || elapsed.count() > periodSec * 1000LL)
        {
            first = false;
            RunWaitingPass();
            reference = std::chrono::system_clock::now();
        }
        // Short sleeps instead of one for the whole interval let the thread notice a stop within
        // about a second.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

// Empties the waiting queue once, moving shots that are ready into the transcode queue. A request
// whose row query fails is logged and not put back.
void ProxyTranscodeManager::RunWaitingPass()
{
    IProxyRepository* pRepository = m_repository.Get();
    std::vector<ShotTranscodeRequest> setAside;
    ShotTranscodeRequest request;
    while (m_waitingQueue.GetRequest(request))
    {
        ComPtr<IProxyDownloadShotData> row;
        const HRESULT hr = pRepository->GetDownloadShot(request.shotId, &row);
        if (FAILED(hr))
        {
            LOG_WARN(m_log, "Failed to query shot data.(0x%08X) : ShotNumber=%d", static_cast<unsigned>(hr),
                     static_cast<int>(request.shotId));
            continue;
        }
        // A shot still being combined, or about to be, waits for a later pass;
        // so does a shot whose row is missing.
        if (!row || row->Status() == ShotStatus::Combining || row->Status() == ShotStatus::Requested)
        {
            // Kept outside the queue until the loop ends; put back at once, it would be fetched
            // again and the loop would not finish.
            setAside.push_back(request);
            continue;
        }
        // Queued at the back, so direct requests through TranscodeShot come first. If combining
        // has begun again since the check above, the call parks the request once more.
        const HRESULT added = AddShotTranscodeRequest(request.shotId, request.force, false, request.transType);
        if (FAILED(added))
            LOG_WARN(m_log, "Failed to add shot transcode request.(0x%08X) : Shot=%lld(%s)",
                     static_cast<unsigned>(added), request.shotId,
                     ProxyDownloadShotData::GetShotNumber(row.Get()).c_str());
    }
    for (const auto& waiting : setAside)
        m_waitingQueue.AddRequest(waiting, false);
}

} // namespace Trellick::Model::Service
