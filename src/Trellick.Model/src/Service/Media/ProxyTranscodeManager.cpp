/*
 * Takes transcode requests for shots, has ProxyShotTranscode workers carry them out, writes each
 * outcome into the shot's row and tells the listener. A request passes through
 * AddShotTranscodeRequest into m_jobs, StartShotTranscode starts a worker on it, and
 * FinishShotTranscode records the result or keeps it for RetryUnrecorded. m_rowMutex covers
 * m_activeShots, m_unrecorded and the row updates of requests and outcomes; ServiceMutex covers
 * settings and status. Events are gathered under m_rowMutex and sent after it is released. OnStart
 * cleans up after an interrupted program and queues its unfinished shots again.
 */
#include "Service/Media/ProxyTranscodeManager.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "ServiceContainer.h"
#include "Repository/Proxy/ProxyDownloadShotData.h"
#include "Service/Media/DownloadShotRow.h"
#include "Service/Media/OutputJournal.h"
#include "Service/Media/ShotOutputSettings.h"
#include "Service/Media/ProxyShotTranscode.h"
#include "Service/Media/WorkFolder.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/ProxyDownloadShotDataProperty.h"
#include "comptr.h"
#include "util/String.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

namespace {

// Only these three values may be used as flags in a row's TranscodeType, where RecordOutcomeLocked
// sets and clears them as bits.
bool IsFormatBit(TransType transType)
{
    return transType == TransType::HLS || transType == TransType::MP4 || transType == TransType::MXF;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test must come first: for a text shorter than the suffix the unsigned subtraction
    // would wrap round to a huge position.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Returns a borrowed pointer. The reference that QueryInterface added is given back at once, so
// the row lives only as long as pList holds it, and the caller must not release it. Null stands
// for an empty slot or an entry of another type.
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

ProxyTranscodeManager::ProxyTranscodeManager() : NetworkServiceBase("ProxyTranscodeManager")
{
    // Connected in the constructor, before a request can be added, so that no addition goes by
    // without its signal.
    m_jobs.Requests().NotifyOnAdd(&WorkArrived());
}

ProxyTranscodeManager::~ProxyTranscodeManager()
{
    // Stop must come first: SetRepository refuses any change until the service is Stopped, and a
    // worker still running uses the repository.
    Stop(-1);
    SetRepository(nullptr);
}

Unknown* ProxyTranscodeManager::CreateInstance(IUnknown* /*pOuter*/, HRESULT* pHr)
{
    // The nothrow form yields null when memory runs out, which is then reported through pHr. A
    // caller that passes no pHr sees it only from the null return.
    auto* pManager = new (std::nothrow) ProxyTranscodeManager();
    if (pHr != nullptr)
        *pHr = pManager != nullptr ? S_OK : E_OUTOFMEMORY;
    return pManager;
}

// Answers for the two interfaces added by this class and leaves other ids to the base. Each cast
// picks the base subobject whose methods the caller will call through the pointer.
HRESULT ProxyTranscodeManager::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    if (iid == IID_IProxyTranscodeManager)
        return GetInterface(static_cast<IProxyTranscodeManager*>(this), ppOut);
    if (iid == IID_IRepositorySetter)
        return GetInterface(static_cast<IRepositorySetter*>(this), ppOut);
    return NetworkServiceBase::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT ProxyTranscodeManager::SetTranscodeSettings(const ProxyTranscodeSettings& settings)
{
    // Checked before anything is stored, so refused settings leave the former ones in force. Code
    // that already holds a copy from CopySettings goes on with that copy.
    if (!IsValidShotOutputSettings(settings))
        return MODEL_E_SETTINGS;
    std::lock_guard<std::mutex> lock(ServiceMutex());
    m_settings = settings;
    return S_OK;
}

HRESULT ProxyTranscodeManager::SetTranscodeEventListener(IProxyTranscodeEventListener* pListener)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    // Notify and StartShotTranscode read m_pListener without this lock, so it may change only
    // while the service is stopped.
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    m_pListener = pListener;
    return S_OK;
}

HRESULT ProxyTranscodeManager::TranscodeShot(long long shotId, bool force, TransType transType)
{
    {
        // The status test and EnterOperationLocked share one lock, so no status change made under
        // it can fall between them. When the service is not running, no operation is entered.
        std::lock_guard<std::mutex> lock(ServiceMutex());
        if (StatusLocked() != ServiceStatus::Running || !EnterOperationLocked())
            return MODEL_E_INVALID_STATE;
    }
    // Without the service mutex: the listener hears the request on this
    // thread and may call the service back.
    const OperationScope operation(*this);
    // A format outside the three would give no ffmpeg arguments.
    if (!IsFormatBit(transType))
        return E_INVALIDARG;
    const HRESULT hr = AddShotTranscodeRequest(shotId, force, true, transType);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to request shot transcode.(0x%08X) : ShotID=%lld", static_cast<unsigned>(hr), shotId);
        return hr;
    }
    // S_FALSE, given for a shot that is still being combined, also comes out as S_OK: the request
    // is parked in the waiting queue and counts as taken.
    return S_OK;
}

HRESULT ProxyTranscodeManager::SetRepository(IRepository* pRepository)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    // The same rule as for the listener: the workers and the row methods reach m_repository
    // without ServiceMutex.
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    return m_repository.Set(pRepository);
}

// Hands out a copy, so a long run neither holds the lock nor sees its values change halfway. Must
// not be called with ServiceMutex held, because a std::mutex cannot be locked twice by one thread.
ProxyTranscodeSettings ProxyTranscodeManager::CopySettings()
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    return m_settings;
}

// Rebuilds a row's comma-separated file list after a run of one format. Entries ending in that
// format's extension are dropped, and the new name is appended unless remove is set. From
// A.mp4,A.m3u8 with the new name A_1.mp4 comes A.m3u8,A_1.mp4; with remove and MP4 it is A.m3u8. A
// null fileName counts as empty text.
std::string ProxyTranscodeManager::GetRegistTranscodeFileName(bool remove, TransType transType, std::string list,
                                                              const char* fileName)
{
    const std::string name = fileName != nullptr ? fileName : "";
    if (list.empty())
        return remove ? "" : name;
    const std::string ext = ProxyShotTranscode::ExtensionOf(transType);
    std::string result;
    for (const auto& entry : util::String::split(list, std::string(",")))
    {
        // By the end of the name: a clip name may hold another format's extension.
        if (EndsWith(entry, ext))
            continue;
        if (!result.empty())
            result += ',';
        result += entry;
    }
    if (remove)
        return result;
    return result.empty() ? name : result + "," + name;
}

// Decides under m_rowMutex, then notifies and queues without it, because a listener may answer
// with another request that locks the same mutex. Only an accepted request is queued. For a shot
// that is already active or still being combined, accepted stays false although the code is no
// failure.
HRESULT ProxyTranscodeManager::AddShotTranscodeRequest(long long shotId, bool force, bool toFront,
                                                       TransType transType)
{
    std::vector<Event> events;
    bool accepted = false;
    HRESULT hr = S_OK;
    {
        std::lock_guard<std::mutex> lock(m_rowMutex);
        hr = AddRequestLocked(shotId, transType, events, accepted);
    }
    // The listener hears of the request before a worker can take it.
    Notify(events);
    if (accepted)
        m_jobs.Requests().AddRequest({shotId, force, transType}, toFront);
    return hr;
}

// Must be called with m_rowMutex held. S_OK with accepted set means the row now says Requested;
// S_OK without it means an earlier request still stands; S_FALSE means the request waits for the
// combining to end. Events can be filled even when this fails, since an older outcome may have
// been recorded first, so the caller sends them in every case.
HRESULT ProxyTranscodeManager::AddRequestLocked(long long shotId, TransType transType, std::vector<Event>& events,
                                                bool& accepted)
{
    IProxyRepository* pRepository = m_repository.Get();
    if (pRepository == nullptr)
        return MODEL_E_INVALID_STATE;

    // The outcome of the shot's last run that could not be written goes first:
    // the request is refused for as long as it still cannot be.
    const auto unrecorded = m_unrecorded.find(shotId);
    if (unrecorded != m_unrecorded.end())
    {
        const HRESULT recorded = RecordOutcomeLocked(unrecorded->second, events);
        // A row that no longer exists can never take the outcome, so MODEL_E_NOT_FOUND drops the
        // entry just as success does.
        if (FAILED(recorded) && recorded != MODEL_E_NOT_FOUND)
            return recorded;
        m_unrecorded.erase(unrecorded);
    }

    ComPtr<IProxyDownloadShotData> row;
    HRESULT hr = DownloadShotRow::Read(pRepository, shotId, m_log, row);
    if (FAILED(hr))
        return hr;
    if (row->Status() == ShotStatus::Combining)
    {
        // The row is left as it is and no event is made; the format travels with the parked
        // request.
        m_waitingQueue.AddRequest({shotId, false, transType}, false);
        LOG_INFO(m_log, "Transcode skip for shot combining.(0x%08X) : Shot=(%lld, %s)", 0u, shotId,
                 ProxyDownloadShotData::GetShotNumber(row.Get()).c_str());
        return S_FALSE;
    }
    // A request that is queued or running stands. A row left Requested or
    // Transcoding by a run that is over (a refused start, an interrupted
    // program) takes the new request.
    const TranscodeStatus status = row->TransStatus();
    if ((status == TranscodeStatus::Requested || status == TranscodeStatus::Transcoding) &&
        m_activeShots.count(shotId) != 0)
        return S_OK;

    row->SetTransStatus(TranscodeStatus::Requested);
    // Cleared together with the new status, because StartShotTranscode gives up on a row whose
    // suspend flag is set.
    row->SetSuspendFlag(false);
    const ProxyDownloadShotDataProperty properties[] = {ProxyDownloadShotDataProperty::TransStatus,
                                                        ProxyDownloadShotDataProperty::SuspendFlag};
    hr = pRepository->UpdateDownloadShot(shotId, row.Get(), properties, 2);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to update download shot status. : ShotID=%lld", shotId);
        return hr;
    }
    events.push_back({Event::Kind::StateChanged, shotId, TranscodeStatus::Requested, 0});
    // Entered only after the row was written. Had the update failed with the shot already in the
    // set, later requests could be taken for repeats of one that was not queued.
    // FinishShotTranscode takes it out again.
    m_activeShots.insert(shotId);
    accepted = true;
    return S_OK;
}

// Looks at the row once more, since it may have changed while the request was queued, and then
// puts the worker on the shot. S_FALSE means that nothing was started. The force flag skips the
// checks for Transcoded and Combining, but not the one for the suspend flag.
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
    // A query can succeed and still yield no row, so null is tested apart from the failure codes.
    if (!row)
    {
        LOG_ERROR(m_log, "Not found download shot. : ShotID=%lld", shotId);
        return MODEL_E_NOT_FOUND;
    }
    const std::string number = ProxyDownloadShotData::GetShotNumber(row.Get());
    if (row->SuspendFlag())
    {
        LOG_INFO(m_log, "Shot transcode canceled.(0x%08X) : Shot=(%lld, %s)", 0u, shotId, number.c_str());
        return S_FALSE;
    }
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

    // The order is fixed: SetInput writes the worker's fields without a lock, so the former run
    // must be over, and Start must find the new values in place.
    pWorker->Stop(-1);
    pWorker->SetInput(shotId, transType);
    hr = pWorker->Start();
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to start proxy shot transcode. : ShotID=%lld", shotId);
        return hr;
    }
    // Written after Start has succeeded, so a refused start does not leave the row saying
    // Transcoding.
    row->SetTransStatus(TranscodeStatus::Transcoding);
    hr = pRepository->UpdateDownloadShot(shotId, row.Get(), ProxyDownloadShotDataProperty::TransStatus);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to update download shot status.(0x%08X) : Shot=(%lld, %s)",
                  static_cast<unsigned>(hr), shotId, number.c_str());
        // The worker runs on regardless: keep it so that its outcome is recorded.
        return S_OK;
    }
    if (m_pListener != nullptr)
        m_pListener->OnTranscodeStateChanged(shotId, TranscodeStatus::Transcoding);
    return S_OK;
}

// Ends a run in the books. The shot leaves the active set even if its row cannot be written, so a
// new request is not mistaken for a repeat. An outcome that could not be written is kept in
// m_unrecorded, one for each shot, and a later one replaces it. A missing row is not kept, as
// there is nothing left to write to.
HRESULT ProxyTranscodeManager::FinishShotTranscode(long long shotId, int hr, const char* fileName,
                                                   TransType transType)
{
    RunOutcome outcome;
    outcome.shotId = shotId;
    outcome.hr = hr;
    outcome.fileName = fileName != nullptr ? fileName : "";
    outcome.transType = transType;
    std::vector<Event> events;
    HRESULT result = S_OK;
    {
        std::lock_guard<std::mutex> lock(m_rowMutex);
        m_activeShots.erase(shotId);
        // Passed by reference, because the call sets the retried and notified marks. The copy
        // stored afterwards carries them, so later attempts neither log nor announce the same
        // failure again.
        result = RecordOutcomeLocked(outcome, events);
        // Not written (a full disk): tried again at the next cycles, so that
        // the row does not stay Transcoding.
        if (FAILED(result) && result != MODEL_E_NOT_FOUND)
            m_unrecorded[shotId] = outcome;
    }
    Notify(events);
    return result;
}

// Writes one outcome into the row, with m_rowMutex held. Success adds the format's file name and
// bit and sets Transcoded; a failure or cancel takes both out and sets None. The call may be
// repeated with the same outcome until the write succeeds. The journal note is dropped only when
// the row has been written or no longer exists.
HRESULT ProxyTranscodeManager::RecordOutcomeLocked(RunOutcome& outcome, std::vector<Event>& events)
{
    const long long shotId = outcome.shotId;
    // Failed queries and updates are logged on the first attempt only; otherwise each retry would
    // add the same line for as long as the trouble lasts.
    const bool log = !outcome.retried;
    outcome.retried = true;
    IProxyRepository* pRepository = m_repository.Get();
    ComPtr<IProxyDownloadShotData> row;
    HRESULT result = pRepository->GetDownloadShot(shotId, &row);
    if (FAILED(result))
    {
        if (log)
            LOG_ERROR(m_log, "Failed to query downlod shot.(0x%08X) : ShotID=%lld", static_cast<unsigned>(result),
                      shotId);
        return result;
    }
    if (!row)
    {
        LOG_ERROR(m_log, "Not found downlod shot. : ShotID=%lld", shotId);
        DropNote(shotId);
        return MODEL_E_NOT_FOUND;
    }
    const ProxyDownloadShotDataProperty properties[] = {ProxyDownloadShotDataProperty::TransStatus,
                                                        ProxyDownloadShotDataProperty::TranscodeFileName,
                                                        ProxyDownloadShotDataProperty::TranscodeType};
    // An unknown format gives 0, which leaves the type unchanged both when it is set with | and
    // when it is cleared with & ~. With a bit of 2, a type of 5 becomes 7 on success, and 7
    // becomes 5 on failure.
    const int bit = IsFormatBit(outcome.transType) ? static_cast<int>(outcome.transType) : 0;
    if (outcome.hr == S_OK)
    {
        row->SetTranscodeFileName(GetRegistTranscodeFileName(false, outcome.transType, row->TranscodeFileName(),
                                                             outcome.fileName.c_str())
                                      .c_str());
        row->SetTransStatus(TranscodeStatus::Transcoded);
        row->SetTranscodeType(row->TranscodeType() | bit);
        result = pRepository->UpdateDownloadShot(shotId, row.Get(), properties, 3);
        if (FAILED(result))
        {
            if (log)
                LOG_ERROR(m_log, "Failed to update download shot status.(0x%08X) : ShotID=%lld",
                          static_cast<unsigned>(result), shotId);
            return result;
        }
        // Announced only after the update has succeeded, so a listener that reads the row on this
        // event finds the new status and file name.
        events.push_back({Event::Kind::StateChanged, shotId, TranscodeStatus::Transcoded, 0});
        events.push_back({Event::Kind::Completed, shotId, TranscodeStatus::Transcoded, 0});
        DropNote(shotId);
        return S_OK;
    }

    // Only the format of this run is taken out: a failed MP4 run on a row with A.mp4,A.m3u8 leaves
    // A.m3u8 recorded, while the status becomes None.
    row->SetTransStatus(TranscodeStatus::None);
    row->SetTranscodeType(row->TranscodeType() & ~bit);
    row->SetTranscodeFileName(
        GetRegistTranscodeFileName(true, outcome.transType, row->TranscodeFileName(), nullptr).c_str());
    result = pRepository->UpdateDownloadShot(shotId, row.Get(), properties, 3);
    if (FAILED(result) && log)
        LOG_ERROR(m_log, "Failed to update download shot status.(0x%08X) : ShotID=%lld",
                  static_cast<unsigned>(result), shotId);
    if (SUCCEEDED(result))
        DropNote(shotId);
    // Unlike success, a failure is announced even when the row could not be written, and then just
    // once however often the write is tried again.
    if (!outcome.notified)
    {
        outcome.notified = true;
        // This code is announced as StateError in place of StateChanged; the Error event follows
        // in both branches when the run failed.
        if (outcome.hr == MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN)
        {
            events.push_back({Event::Kind::StateError, shotId, TranscodeStatus::None, 0});
            events.push_back({Event::Kind::Error, shotId, TranscodeStatus::None, outcome.hr});
        }
        else
        {
            events.push_back({Event::Kind::StateChanged, shotId, TranscodeStatus::None, 0});
            // A cancel is S_FALSE, a positive value, so it gives the state change without an Error
            // event.
            if (outcome.hr < 0)
                events.push_back({Event::Kind::Error, shotId, TranscodeStatus::None, outcome.hr});
        }
    }
    return result;
}

// Once the row tells the outcome, the note has no more use; left behind, RemoveInterruptedOutputs
// would go through it at the next start. Relies on m_workFolder, which OnStart sets.
void ProxyTranscodeManager::DropNote(long long shotId)
{
    OutputJournal(m_workFolder).Drop(shotId);
}

// Goes through the kept outcomes in one pass under m_rowMutex and sends the gathered events after
// releasing it. One shot that still cannot be written does not keep the others from being tried.
void ProxyTranscodeManager::RetryUnrecorded()
{
    std::vector<Event> events;
    {
        std::lock_guard<std::mutex> lock(m_rowMutex);
        // The loop header has no step, because erase already returns the next element; only an
        // entry that stays is stepped over.
        for (auto it = m_unrecorded.begin(); it != m_unrecorded.end();)
        {
            const HRESULT hr = RecordOutcomeLocked(it->second, events);
            if (SUCCEEDED(hr) || hr == MODEL_E_NOT_FOUND)
                it = m_unrecorded.erase(it);
            else
                ++it;
        }
    }
    Notify(events);
}

// Sends the events in the order they were gathered, so a state change reaches the listener before
// the completion or error that belongs to it. Must be called without m_rowMutex, which a
// listener's new request would lock.
void ProxyTranscodeManager::Notify(const std::vector<Event>& events)
{
    for (const Event& event : events)
    {
        switch (event.kind)
        {
        case Event::Kind::StateChanged:
            if (m_pListener != nullptr)
                m_pListener->OnTranscodeStateChanged(event.shotId, event.status);
            break;
        case Event::Kind::StateError:
            if (m_pListener != nullptr)
                m_pListener->OnTranscodeStateError(event.shotId);
            break;
        case Event::Kind::Completed:
            if (m_pListener != nullptr)
                m_pListener->OnTranscodeCompleted(event.shotId, event.hr);
            break;
        case Event::Kind::Error:
            NotifyTranscodeError(event.shotId, event.hr);
            break;
        }
    }
}

// The listener gets the code alone; the shot it belongs to is written to the trace log.
void ProxyTranscodeManager::NotifyTranscodeError(long long shotId, int hr)
{
    if (m_pListener != nullptr)
        m_pListener->OnTranscodeError(hr);
    LOG_TRACE(m_log, "Shot transcode failed.(0x%08X) : ShotID=%lldd", static_cast<unsigned>(hr), shotId);
}

void ProxyTranscodeManager::OnSetLogManager(appfw::logging::ILogManager* /*pManager*/) {}

// The order matters: the work folder must be set before the journal in it is read, and old outputs
// are cleared before shots are queued again, so that the clean-up cannot meet files of a new run.
// A failure to create the folder or to read the rows stops the start, while a row that cannot be
// updated is only skipped.
HRESULT ProxyTranscodeManager::OnStart()
{
    IProxyRepository* pRepository = m_repository.Get();
    if (pRepository == nullptr)
        return MODEL_E_INVALID_STATE;
    m_workFolder = WorkFolder(CopySettings().workDirectory, kWorkFolderName);
    HRESULT hr = m_workFolder.Create();
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to create working directory.(0x%08X) : Path=%s", static_cast<unsigned>(hr),
                  m_workFolder.Path().c_str());
        return hr;
    }

    ComPtr<IRepositoryDataList> rows;
    hr = pRepository->GetDownloadShots(&rows);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to get download shot data.(0x%08X)", static_cast<unsigned>(hr));
        return hr;
    }
    RemoveInterruptedOutputs(rows.Get());

    // Read once, so that all shots queued again in this loop get the same format even if the
    // settings change meanwhile.
    const TransType configured = CopySettings().transType;
    for (int i = 0; rows && i < rows->GetCount(); ++i)
    {
        IProxyDownloadShotData* pRow = RowAt(rows.Get(), i);
        if (pRow == nullptr || pRow->TransStatus() == TranscodeStatus::None ||
            pRow->TransStatus() == TranscodeStatus::Transcoded)
            continue;
        pRow->SetTransStatus(TranscodeStatus::None);
        const HRESULT updated =
            pRepository->UpdateDownloadShot(pRow->ShotID(), pRow, ProxyDownloadShotDataProperty::TransStatus);
        // A shot whose status could not be reset is not queued again either.
        if (FAILED(updated))
        {
            LOG_WARN(m_log, "Failed to get update download shot status.(0x%08X) : ShotID=%lld",
                     static_cast<unsigned>(updated), pRow->ShotID());
            continue;
        }
        // A transcode that was requested or running when the program ended is
        // requested again in the configured format, as the automatic transcode
        // does, once the shot is not being combined (the waiting monitor's
        // first pass hands it on).
        if (IsFormatBit(configured))
            m_waitingQueue.AddRequest({pRow->ShotID(), false, configured}, false);
    }
    return S_OK;
}

// Works through the notes that interrupted runs left in the journal. The files of a note are
// deleted unless a Transcoded row of the same shot already lists one of them. Needs the rows as
// they were loaded at the start and m_workFolder already set.
void ProxyTranscodeManager::RemoveInterruptedOutputs(IRepositoryDataList* pRows)
{
    const std::string downloadDirectory = CopySettings().downloadDirectory;
    const OutputJournal journal(m_workFolder);
    for (const auto& [shotId, entries] : journal.ReadAll())
    {
        // Kept when its row records the run's file: the program ended between
        // recording it and dropping the note.
        bool recorded = false;
        for (int i = 0; pRows != nullptr && i < pRows->GetCount() && !recorded; ++i)
        {
            IProxyDownloadShotData* pRow = RowAt(pRows, i);
            if (pRow == nullptr || pRow->ShotID() != shotId || pRow->TransStatus() != TranscodeStatus::Transcoded)
                continue;
            const std::vector<std::string> names = util::String::split(pRow->TranscodeFileName(), std::string(","));
            for (const OutputJournal::Entry& entry : entries)
            {
                // Rows hold names without directories, so the path is cut to its last part: a
                // noted path ending in transcode/A_1.mp4 matches the list A.mp4,A_1.mp4. Folder
                // and Segments entries do not count, since the list holds only the names of output
                // files.
                const std::string name = QFileInfo(QString::fromStdString(entry.path)).fileName().toStdString();
                recorded = recorded || (entry.kind == OutputJournal::Kind::File &&
                                        std::find(names.begin(), names.end(), name) != names.end());
            }
        }
        if (!recorded)
        {
            for (const OutputJournal::Entry& entry : entries)
                LOG_WARN(m_log, "Remove the output of an interrupted transcode. : ShotID=%lld, Path=%s", shotId,
                         entry.path.c_str());
            // The download directory goes along with the entries read from the journal, next to
            // the paths that are to be removed.
            OutputJournal::Remove(entries, downloadDirectory);
        }
        // Dropped whether the files were kept or removed, so that the next start does not judge
        // the same run again.
        journal.Drop(shotId);
    }
}

void ProxyTranscodeManager::RemoveWorkFolder()
{
    // Only the service's own folder: the work directory may hold other things.
    const WorkFolder folder(CopySettings().workDirectory, kWorkFolderName);
    // A failure is only logged, and the folder may then stay behind.
    const HRESULT hr = folder.Remove();
    if (FAILED(hr))
        LOG_WARN(m_log, "Failed to remove working directory.(0x%08X) : Path=%s", static_cast<unsigned>(hr),
                 folder.Path().c_str());
}

// Puts rows that still say Requested or Transcoding back to None without queueing them again,
// unlike OnStart. Only a failed query is returned; a row that cannot be written is logged and the
// loop goes on with the next one.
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
        // RowAt gives null for an entry that is no shot row, so the pointer is tested before its
        // status is read.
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

} // namespace Trellick::Model::Service
