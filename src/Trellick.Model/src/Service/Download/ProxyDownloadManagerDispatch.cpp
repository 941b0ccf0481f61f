/*
 * One loop on the service thread moves requests forward: a shot request is expanded into clip
 * requests, an idle downloader takes a clip request, and its result advances the shot, reports an
 * error or sends the shot back to wait. Waiting shots are looked at again on an interval and
 * re-enter as shot requests. The queues, the progress map and the retry pauses carry state from
 * one cycle to the next, while the downloader pool lives for a single run. The steps of a cycle
 * run in the order of that path, so a shot whose clips have appeared can start downloading in the
 * same cycle.
 */
#include "Service/Download/ProxyDownloadManager.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "Service/Download/ShotProgress.h"
#include "Service/Util/Path.h"
#include "Trellick/Model/ModelResult.h"
#include "util/String.h"

// The service thread: the pool of clip downloaders, the expansion of shot
// requests into clip requests, the progress of the shots being downloaded and
// the results of finished clip downloads.
namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

namespace {

constexpr int kCycleMs = 100;
// With nothing to do the loop waits for a request, looking round at least this often.
constexpr auto kIdleWait = std::chrono::milliseconds(1000);

bool IsNetworkFailure(HRESULT hr)
{
    // The low 16 bits, the code within the group, are masked off: 0xA0050012 becomes 0xA0050000
    // and matches, 0xA0040012 does not. The cast makes the mask work on the bit pattern of a
    // signed HRESULT.
    return (static_cast<unsigned>(hr) & 0xFFFF0000u) == 0xA0050000u;
}

bool IsDatabaseFailure(HRESULT hr)
{
    // The same test for the neighbouring group, so no result can count as both a network and a
    // database failure.
    return (static_cast<unsigned>(hr) & 0xFFFF0000u) == 0xA0040000u;
}

// Null when the entry does not offer the clip interface; the caller has to test for it.
ComPtr<IProxyClipData> ClipAt(IRepositoryDataList* pClips, int index)
{
    ComPtr<IProxyClipData> clip;
    if (FAILED(ComPtr<IRepositoryData>(pClips->GetAt(index)).As(IID_IProxyClipData, clip)))
        clip.Reset();
    return clip;
}

} // namespace

// The caller takes ownership of the returned object; OnRun puts it straight into the pool's owned
// list.
ProxyClipDownloader* ProxyDownloadManager::CreateClipDownloader(const char* name)
{
    return new ProxyClipDownloader(*this, name);
}

// Sets up the pool and the monitor thread, cycles until a stop, then winds down in a fixed order:
// downloads told to stop, monitor joined, finished results handled, remaining downloads waited
// for, shot rows updated, queues emptied.
HRESULT ProxyDownloadManager::OnRun()
{
    // Progress and retry pauses left by an earlier run must not leak into this one.
    m_progress.clear();
    m_clipRetries.Clear();
    // Counting from now puts the first look at the waiting shots one interval after the start.
    m_lastClipsCheck = std::chrono::steady_clock::now();

    // The owned list holds the downloaders; idle, busy and running refer to them by plain pointer,
    // which is why owned is cleared after idle and busy at the end.
    ClipDownloaderPool pool;
    // A setting of zero or less still gives one downloader; with none, clip requests would stay
    // queued for ever.
    const int count = std::max(1, m_settings.parallelDownloads);
    for (int number = 1; number <= count; ++number)
    {
        char name[64];
        util::String::format(name, sizeof(name), "ProxyClipDownloader(%d)", number);
        pool.owned.emplace_back(CreateClipDownloader(name));
        pool.owned.back()->SetLogManager(LogManager());
        pool.idle.push_back(pool.owned.back().get());
    }

    // The join below has to stay ahead of the return: destroying a std::thread that is still
    // joinable terminates the process.
    std::thread monitor(&ShotListSync::Run, &m_sync);
    SendNotedDownloadedEvents();
    while (!IsStopRequested())
    {
        CheckWaitingForClips();
        CheckFolderPause();
        ExpandShotRequests(pool);
        StartClipRequests(pool);
        if (!pool.busy.empty())
            NotifyDownloadProgress(pool.busy);
        // Comes after the progress step, so that a finished downloader, still in the busy list,
        // has its last state copied into the progress map before it leaves.
        CollectFinishedClips(pool);
        WaitForNextCycle(pool);
    }
    // The clips still downloading are all told to stop now, so that they end
    // side by side, and while the monitor ends, rather than one after another
    // as their downloaders are destroyed.
    std::vector<ProxyClipDownloader*> finished;
    // Downloads that had already finished are set aside because their results still count; the
    // others are told to stop and their results are not read.
    for (ProxyClipDownloader* pDownloader : pool.busy)
    {
        if (pDownloader->IsFinished())
            finished.push_back(pDownloader);
        else
            pDownloader->RequestStop();
    }
    monitor.join();

    for (ProxyClipDownloader* pDownloader : finished)
        HandleClipResult(*pDownloader, pool.running[pDownloader], true);
    // Their destructors wait for the downloads still running to end.
    pool.busy.clear();
    pool.idle.clear();
    pool.owned.clear();

    // By now the monitor and the downloaders have ended, so neither changes a row while the
    // unfinished shots are updated.
    UpdateImcompleteShotStatus();

    ShotDownloadRequest shotRequest;
    // Each queue is emptied by taking requests until none is left and dropping them; otherwise the
    // next run would begin with the leftovers of this one.
    while (m_waitingRegistrationRequests.GetRequest(shotRequest))
    {
    }
    while (m_shotRequests.GetRequest(shotRequest))
    {
    }
    ClipDownloadRequest clipRequest;
    while (m_clipRequests.GetRequest(clipRequest))
    {
    }
    while (m_waitingClipsRequests.GetRequest(shotRequest))
    {
    }
    return S_OK;
}

// A cycle every 100 ms while clips download or requests wait to be started;
// with nothing to start, no cycle until a shot or clip request comes (its
// queue wakes the loop) or the look at the shots waiting for clips, or at the
// paused download folder, is due.
void ProxyDownloadManager::WaitForNextCycle(const ClipDownloaderPool& pool)
{
    // A short fixed wait is needed here: progress has to be reported, and requests held back for a
    // busy clip or shot, or for want of an idle downloader, have to be tried again.
    if (!pool.busy.empty() || m_shotRequests.GetCount() > 0 || m_clipRequests.GetCount() > 0)
    {
        WaitForStop(std::chrono::milliseconds(kCycleMs));
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // At least one second, even for a setting of zero. The LL factor makes the product 64-bit, so
    // a large number of seconds does not overflow an int.
    const auto interval = std::chrono::milliseconds(std::max(1, m_settings.updateIntervalSec) * 1000LL);
    // A check is due once more than the interval has passed.
    auto until = [&](std::chrono::steady_clock::time_point last) {
        // The cast drops the fraction and the added millisecond makes up for it. With an interval
        // of 5000 ms and the last look 2000.4 ms ago, 2999.6 becomes 2999, then 3000, and the loop
        // wakes at 5000.4 ms, just past the limit; waking earlier would find nothing due.
        return std::chrono::duration_cast<std::chrono::milliseconds>(last + interval - now) +
               std::chrono::milliseconds(1);
    };
    std::chrono::milliseconds wait = kIdleWait;
    if (m_waitingClipsRequests.GetCount() > 0)
        wait = std::min(wait, until(m_lastClipsCheck));
    if (IsPausedForFolder())
        wait = std::min(wait, until(m_lastFolderCheck));
    // An overdue check gives a negative time, which is raised to zero: 7 s after the last look
    // with an interval of 5 s, -1999 ms becomes 0.
    WaitForWork(std::max(wait, std::chrono::milliseconds(0)));
}

// Turns waiting shots back into shot requests. The request's clipCount is the number of clips
// known when it was queued: with 3 noted, an unpublished shot goes on once it has 4 and stays
// while it has 3, whereas a published one goes on with 3 as well.
void ProxyDownloadManager::CheckWaitingForClips()
{
    const auto interval = std::chrono::milliseconds(std::max(1, m_settings.updateIntervalSec) * 1000LL);
    // With an empty queue the time of the last look is left as it is, so a shot that starts to
    // wait after a long quiet spell is looked at without a further interval.
    if (std::chrono::steady_clock::now() - m_lastClipsCheck <= interval || m_waitingClipsRequests.GetCount() == 0)
        return;

    IProxyRepository* pRepository = m_repository.Get();
    const auto now = std::chrono::steady_clock::now();
    // Shots that must go on waiting are collected here and put back after the loop; put back at
    // once, they would be taken again and the loop would not end.
    std::vector<ShotDownloadRequest> kept;
    ShotDownloadRequest request;
    while (m_waitingClipsRequests.GetRequest(request))
    {
        if (IsStopRequested())
            break;
        if (m_clipRetries.DueAt(request.key) > now)
        {
            // A clip of this shot failed and its pause is not over yet.
            kept.push_back(request);
            continue;
        }
        ComPtr<IProxyShotData> shot;
        ComPtr<IRepositoryDataList> clips;
        if (pRepository->GetShot(request.key, &shot) != S_OK || !shot ||
            pRepository->GetClips(request.key, &clips) != S_OK || !clips)
        {
            // A failed read of the rows does not lose the request; it is tried again at the next
            // look.
            kept.push_back(request);
            continue;
        }
        // A shot without clips waits for them even when it is published.
        if (clips->GetCount() > request.clipCount || (shot->Published() && clips->GetCount() > 0))
            m_shotRequests.AddRequest(ShotDownloadRequest{request.key, request.resume, request.priority, 0}, false);
        else
            kept.push_back(request);
    }
    for (const ShotDownloadRequest& back : kept)
        m_waitingClipsRequests.AddRequest(back, false);
    m_lastClipsCheck = std::chrono::steady_clock::now();
}

void ProxyDownloadManager::ExpandShotRequests(const ClipDownloaderPool& pool)
{
    // A forced download resets the rows of all the shot's clips: it waits
    // while a downloader still works on one of them.
    std::set<long long> busyShots;
    // The running map still lists downloaders that have finished but whose results are not yet
    // collected, so their shots count as busy too.
    for (const auto& held : pool.running)
        busyShots.insert(held.second.shotId);

    std::vector<ShotDownloadRequest> deferred;
    ShotDownloadRequest request;
    while (m_shotRequests.GetRequest(request))
    {
        if (IsStopRequested())
            break;
        // A resumed request needs no such wait: it resets no rows, and StartClipRequests holds
        // back a clip that is still in a downloader's hands.
        if (!request.resume && busyShots.count(request.key) != 0)
        {
            deferred.push_back(request);
            continue;
        }
        const HRESULT hr = RequestShotDownload(request.key, request.resume, request.priority);
        // Cleared after the expansion, once the clip rows have been dealt with, and also when it
        // failed. While the mark stands, HandleClipResult does not update the shot for a finished
        // clip, so a mark left behind would keep the shot from completing.
        if (!request.resume)
            SetForcedRequestPending(request.key, false);
        if (FAILED(hr))
        {
            LOG_WARN(m_log, "Failed to request shot download.(0x%08X) : ShotID=%lld", static_cast<unsigned>(hr),
                     request.key);
        }
        else if (hr == S_FALSE && FAILED(UpdateShotData(request.key, std::string(), request.resume)))
        {
            LOG_ERROR(m_log, "Failed to update shot database. : ShotID=%lld", request.key);
        }
    }
    for (const ShotDownloadRequest& back : deferred)
    {
        // A request of the shot that came in meanwhile takes its place.
        if (!m_shotRequests.AddRequest(back, false))
            SetForcedRequestPending(back.key, false);
    }
}

// Hands out clip requests until the idle downloaders or the requests run out. During a folder
// pause the requests simply stay queued.
void ProxyDownloadManager::StartClipRequests(ClipDownloaderPool& pool)
{
    if (IsPausedForFolder())
        return;
    // A clip is never given to a second downloader while one still holds it.
    std::vector<ClipDownloadRequest> deferred;
    ClipDownloadRequest request;
    // The idle list is tested first: the other way round, a request would be taken off the queue
    // with no downloader to run it.
    while (!pool.idle.empty() && m_clipRequests.GetRequest(request))
    {
        const bool held = std::any_of(pool.running.begin(), pool.running.end(), [&](const auto& running) {
            return running.second.clipId == request.clipId;
        });
        if (held)
        {
            // Put back after the loop, last one first: with A and B deferred, B goes to the head
            // and then A, so A is again ahead of B.
            deferred.push_back(request);
            continue;
        }
        // Only looked at here and removed from the idle list after a successful start, so a failed
        // start leaves the downloader free for the next request.
        ProxyClipDownloader* pDownloader = pool.idle.front();
        const HRESULT hr = StartDownloadClip(pDownloader, request.shotId, request.clipId, request.resume);
        if (hr == MODEL_E_SUSPENDED)
        {
            LOG_INFO(m_log, "Clip download has been suspended. : ShotID=%lld, ClipID=%lld", request.shotId,
                     request.clipId);
            // Ends the pass for this cycle without putting the suspended request back; what is
            // still queued is tried in the next cycle.
            break;
        }
        if (FAILED(hr))
        {
            LOG_ERROR(m_log, "Failed to start clip download. : ShotID=%lld, ClipID=%lld", request.shotId,
                      request.clipId);
            continue;
        }
        pool.idle.pop_front();
        pool.busy.push_back(pDownloader);
        // This copy is what the held-clip test and the busy-shot test go by, and it supplies the
        // Ids for the result when the downloader's state has none.
        pool.running[pDownloader] = request;
    }
    // They keep their place at the head of the queue.
    for (auto it = deferred.rbegin(); it != deferred.rend(); ++it)
        m_clipRequests.AddRequest(*it, true);
}

void ProxyDownloadManager::CollectFinishedClips(ClipDownloaderPool& pool)
{
    for (auto it = pool.busy.begin(); it != pool.busy.end();)
    {
        ProxyClipDownloader* pDownloader = *it;
        if (!pDownloader->IsFinished())
        {
            ++it;
            continue;
        }
        // Handled before the erase, because the request is passed by reference into the running
        // map.
        HandleClipResult(*pDownloader, pool.running[pDownloader], false);
        pool.running.erase(pDownloader);
        it = pool.busy.erase(it);
        // Joins the end of the list while StartClipRequests takes from the front, so the
        // downloaders take turns.
        pool.idle.push_back(pDownloader);
    }
}

// Sorts a finished clip by its result: success goes into the shot's row, folder trouble pauses
// starting, memory, space, network and database failures are reported, and any other failure is
// retried later. With atStop set, no shot row is updated for a success and no retry is queued.
void ProxyDownloadManager::HandleClipResult(ProxyClipDownloader& downloader, const ClipDownloadRequest& request,
                                            bool atStop)
{
    const HRESULT result = downloader.GetResult();
    const ProxyClipDownloader::State state = downloader.GetState();
    // A negative Id means the state names no shot or clip; the request's Id then stands in, so -1
    // in the state and 42 in the request give 42.
    const long long shotId = state.shotId >= 0 ? state.shotId : request.shotId;
    const long long clipId = state.clipId >= 0 ? state.clipId : request.clipId;
    const bool storageLess = result == MODEL_E_STORAGE_LESS;
    const bool network = IsNetworkFailure(result);
    const bool database = IsDatabaseFailure(result);

    if (result == S_OK)
    {
        m_clipRetries.Succeeded(clipId);
        // A forced request of the shot will download this clip again.
        if (!atStop && !IsForcedRequestPending(shotId) && FAILED(UpdateShotData(shotId, downloader.GetUploadDate(), downloader.GetResume())))
            LOG_ERROR(m_log, "Failed to update shot database. : Shot=%lld(%d), Clip=%lld(%d)", shotId,
                      state.shotNumber, state.clipId, state.clipNumber);
        return;
    }
    if (result == MODEL_E_NO_SAVE_DIRECTORY || result == MODEL_E_INVALID_DIRECTORY)
    {
        // One report for the folder, however many clips fail on it.
        if (PauseForFolder(shotId, result))
            NotifyDownloadError(result);
        return;
    }
    if (result == MODEL_E_OUT_OF_MEMORY)
    {
        NotifyDownloadError(result);
        return;
    }
    // During a stop a database failure is passed over without any event, while a network or space
    // failure is still reported.
    if (atStop && database)
        return;
    if (storageLess || network || database)
    {
        if (atStop && network)
            LOG_ERROR(m_log, "Err MAKE_AFW_NETWORK_E_HRESULT(0x%08X)", static_cast<unsigned>(result));
        NotifyDownloadStatus(shotId, state.shotNumber, DownloadStatus::Canceled, true);
        NotifyDownloadError(result);
        return;
    }
    // Success codes other than S_OK need no action. At a stop a retry would be pointless, since
    // OnRun empties the queues next.
    if (!FAILED(result) || atStop)
        return;
    // A clip that the service no longer has suspended its shot: the row says
    // so, and the other shots go on. No error event: nothing of the network,
    // the database or the folder failed.
    ComPtr<IProxyShotData> shot;
    // If the row cannot be read, suspension is not assumed and the clip goes to the retry.
    if (m_repository.Get()->GetShot(shotId, &shot) == S_OK && shot && shot->SuspendFlag())
        NotifyDownloadStatus(shotId, state.shotNumber, DownloadStatus::Canceled, true);
    else
        RetryLater(shotId, clipId);
}

void ProxyDownloadManager::RetryLater(long long shotId, long long clipId)
{
    // A clip that failed on its own (its transfer gave up, its document did
    // not read) would leave its shot downloading for ever: the shot waits with
    // those whose clips are not all there, and once the clip's pause is over
    // its clips that are not on disk are asked for again.
    const auto interval = std::chrono::milliseconds(std::max(1, m_settings.updateIntervalSec) * 1000LL);
    m_clipRetries.Failed(shotId, clipId, std::chrono::steady_clock::now(), interval);
    ComPtr<IRepositoryDataList> clips;
    // When the clips cannot be read the count is 0, so any clip found at a later look exceeds it
    // and brings the shot back.
    const int clipCount = m_repository.Get()->GetClips(shotId, &clips) == S_OK && clips ? clips->GetCount() : 0;
    // Queued as a resumed request without priority, so the clips already on disk keep their rows.
    m_waitingClipsRequests.AddRequest(ShotDownloadRequest{shotId, true, false, clipCount}, false);
}

// Three results get a log line of their own here; any other goes to the listener alone, if one is
// set.
void ProxyDownloadManager::NotifyDownloadError(int hr)
{
    if (hr == MODEL_E_STORAGE_LESS)
        LOG_WARN(m_log, "Insufficient drive space.");
    else if (hr == MODEL_E_NO_SAVE_DIRECTORY)
        LOG_WARN(m_log, "Download directory is None. : Directory=%s", m_settings.downloadDirectory.c_str());
    else if (hr == MODEL_E_INVALID_DIRECTORY)
        LOG_WARN(m_log, "Download directory cannot be written. : Directory=%s", m_settings.downloadDirectory.c_str());
    if (m_pListener != nullptr)
        m_pListener->OnDownloadError(hr);
}

// Expands one shot into clip requests. S_OK means that clips were requested or the shot waits for
// them, S_FALSE that there is nothing to download, on which ExpandShotRequests updates the shot; a
// failure code means that its rows could not be read or found.
HRESULT ProxyDownloadManager::RequestShotDownload(long long shotId, bool resume, bool priority)
{
    LOG_INFO(m_log, "Shot download request. : ShotID=%lld, Resume=%s, Priority=%s", shotId, resume ? "true" : "false",
             priority ? "true" : "false");
    IProxyRepository* pRepository = m_repository.Get();
    ComPtr<IProxyShotData> shot;
    HRESULT hr = pRepository->GetShot(shotId, &shot);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to get shot data.(0x%08X) : ShotID=%lld", static_cast<unsigned>(hr), shotId);
        return hr;
    }
    if (!shot)
    {
        LOG_ERROR(m_log, "Not found shot from database. : ShotID=%lld", shotId);
        return MODEL_E_NOT_FOUND;
    }
    const int shotNumber = ShotNumberOf(shot);

    ComPtr<IRepositoryDataList> clips;
    hr = pRepository->GetClips(shotId, &clips);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to get clips.(0x%08X) : Shot=%lld(%d)", static_cast<unsigned>(hr), shotId,
                  shotNumber);
        return hr;
    }
    // No list at all is an error, unlike an empty list, which further down makes the shot wait for
    // its clips.
    if (hr == S_FALSE || !clips)
    {
        LOG_ERROR(m_log, "Not found clips. : Shot=%lld(%d)", shotId, shotNumber);
        return MODEL_E_NOT_FOUND;
    }

    const int clipCount = clips->GetCount();
    // May end up shorter than clipCount, as entries without a clip interface are skipped.
    // Completion is measured against clipCount, so 4 downloaded rows out of 5 entries do not pass
    // for a whole shot.
    std::vector<ComPtr<IProxyClipData>> rows;
    for (int i = 0; i < clipCount; ++i)
    {
        ComPtr<IProxyClipData> clip = ClipAt(clips, i);
        if (!clip)
            continue;
        // A forced download starts from nothing: status and sizes are cleared in the row object
        // and written back. A failed write is logged and the clip is requested all the same.
        if (!resume)
        {
            clip->SetStatus(ClipStatus::None);
            clip->SetDownloadSize(0);
            clip->SetContentSize(0);
            const ProxyClipDataProperty properties[] = {ProxyClipDataProperty::Status,
                                                        ProxyClipDataProperty::DownloadSize,
                                                        ProxyClipDataProperty::ContentSize};
            // The last argument is the length of the properties array and has to change with it.
            hr = pRepository->UpdateClip(clip->Id(), clip, properties, 3);
            if (FAILED(hr))
                LOG_WARN(m_log, "Failed to update clip.(0x%08X) : Shot=%lld(%d), Clip=%lld", static_cast<unsigned>(hr),
                         shotId, shotNumber, clip->Id());
        }
        rows.push_back(clip);
    }

    if (shot->Status() == ShotStatus::Downloaded)
        return S_FALSE;
    if (clipCount == 0)
    {
        // No clip of the shot is known yet (its clips are registered later, or
        // their numbers belong to other shots): it waits for its clips.
        LOG_INFO(m_log, "Shot has no clips; it waits for them. : Shot=%lld(%d)", shotId, shotNumber);
        m_waitingClipsRequests.AddRequest(ShotDownloadRequest{shotId, resume, priority, 0}, false);
        return S_OK;
    }
    // Counted after the reset above, so a forced request finds no clip downloaded. Completion also
    // asks for a published shot, because an unpublished one may still gain clips.
    int downloaded = 0;
    for (const ComPtr<IProxyClipData>& clip : rows)
        downloaded += clip->Status() == ClipStatus::Downloaded ? 1 : 0;
    if (downloaded >= clipCount && shot->Published())
    {
        // Every clip is on disk, but the program ended between the last one
        // and the shot's completion: complete it now, or it would never
        // reach the download list.
        if (FAILED(UpdateShotData(shotId, std::string(), resume)))
            LOG_ERROR(m_log, "Failed to update shot database. : Shot=%lld(%d)", shotId, shotNumber);
        return S_FALSE;
    }

    ProxyDownloadProgress progress;
    progress.clipCount = clipCount;
    progress.downloadedClipCount = downloaded;
    // Counts whole clips, not bytes: 2 of 8 clips on disk give 0.25.
    progress.progress = clipCount > 0 ? static_cast<float>(downloaded) * (1.0f / static_cast<float>(clipCount)) : 0.0f;
    progress.bytesPerSecond = 0;
    progress.remainSeconds = 0;
    NotifyDownloadProgress(shotId, shotNumber, progress);

    // An entry from an earlier request is reused, so asking again while clips download does not
    // throw away their progress.
    auto entry = m_progress.find(shotId);
    if (entry == m_progress.end())
        entry = m_progress.emplace(shotId, std::make_tuple(shotNumber, ClipProgressMap())).first;
    ClipProgressMap& clipProgress = std::get<1>(entry->second);
    for (const ComPtr<IProxyClipData>& clip : rows)
    {
        // A resumed request asks for clips in state None; those on disk or in another state are
        // passed over. A forced one asks for them all.
        if (clip->Status() == ClipStatus::None || !resume)
            m_clipRequests.AddRequest(ClipDownloadRequest{shotId, clip->Id(), resume}, priority);
        // Clips already tracked keep their values: an entry holding clips 1 to 3 gains just clip 4
        // when that is registered later.
        if (clipProgress.count(clip->Id()) != 0)
            continue;
        ProxyClipDownloader::DownloadProgress initial;
        if (clip->Status() == ClipStatus::Downloaded)
        {
            // A clip on disk counts as complete from the start, with its sizes taken from the row,
            // so the shot's total includes it.
            initial.progress = 1.0f;
            initial.totalBytes = clip->ContentSize();
            initial.receivedBytes = clip->DownloadSize();
            initial.writtenBytes = 0;
            initial.bytesPerSecond = 1;
            initial.remainSeconds = 0;
        }
        else
        {
            initial.bytesPerSecond = -1;
            initial.remainSeconds = -1;
        }
        clipProgress.emplace(clip->Id(), initial);
    }

    // More clips may still be registered, so the shot also waits with the present count;
    // CheckWaitingForClips asks again when the count grows or the shot is published.
    if (!shot->Published())
        m_waitingClipsRequests.AddRequest(ShotDownloadRequest{shotId, resume, priority, clipCount}, false);
    return S_OK;
}

// Prepares the shot's row and folder path, then starts the downloader on one clip. On failure the
// downloader stays in the idle list, as the caller moves it only after success.
HRESULT ProxyDownloadManager::StartDownloadClip(ProxyClipDownloader* pDownloader, long long shotId, long long clipId,
                                                bool resume)
{
    IProxyRepository* pRepository = m_repository.Get();
    ComPtr<IProxyShotData> shot;
    HRESULT hr = pRepository->GetShot(shotId, &shot);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to query shot data.(0x%08X) : ShotID=%lld", static_cast<unsigned>(hr), shotId);
        return hr;
    }
    if (!shot)
    {
        LOG_ERROR(m_log, "Not found shot data. : ShotID=%lld", shotId);
        return MODEL_E_NOT_FOUND;
    }
    // The row is read afresh for each clip, so a suspension made after the clip was queued still
    // takes effect here.
    if (shot->SuspendFlag())
    {
        LOG_INFO(m_log, "Shot download has been suspended. : ShotID=%lld", shotId);
        return MODEL_E_SUSPENDED;
    }

    ComPtr<IProxyMetadata> metadata;
    // Metadata is optional; without it the folder names are made from the shot row, with null
    // passed for the metadata.
    if (pRepository->GetMetadata(shotId, &metadata) != S_OK)
        metadata.Reset();
    std::string assetPath;
    // The first level without a name ends the path: with date, none and author, the path is the
    // date alone and the author is not used.
    for (SaveDirectoryType level : {m_settings.directoryLevel1, m_settings.directoryLevel2, m_settings.directoryLevel3})
    {
        const std::string name = GetSaveDirectoryName(shot, metadata, level);
        if (name.empty())
            break;
        assetPath = util::Path::combine(assetPath, name);
    }
    shot->SetAssetPath(assetPath.c_str());

    const int shotNumber = ShotNumberOf(shot);
    // The order matters: a count of 1 writes the asset path alone, and a count of 2 adds the
    // status.
    ProxyShotDataProperty properties[] = {ProxyShotDataProperty::AssetPath, ProxyShotDataProperty::Status};
    int count = 1;
    // The first clip to start switches the shot to Downloading and sends the event; later clips
    // find the status set and send none.
    if (shot->Status() != ShotStatus::Downloading)
    {
        shot->SetStatus(ShotStatus::Downloading);
        NotifyDownloadStatus(shotId, shotNumber, DownloadStatus::Downloading, true);
        count = 2;
    }
    hr = pRepository->UpdateShot(shotId, shot, properties, count);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to update shot database.(0x%08X) : ShotID=%lld, ClipID=%lld",
                  static_cast<unsigned>(hr), shotId, clipId);
        return hr;
    }

    // If the clips cannot be read, the date stays empty and the download starts anyway.
    std::string uploadDate;
    ComPtr<IRepositoryDataList> clips;
    hr = pRepository->GetClips(shotId, &clips);
    if (FAILED(hr))
        LOG_ERROR(m_log, "[0x%08X] Failed to get clip database. : ShotID=%lld", static_cast<unsigned>(hr), shotId);
    else
        uploadDate = FindUploadDate(shot, clips);

    // The order is needed: the earlier run is stopped before its request is replaced, and the new
    // request is in place before the start.
    pDownloader->Stop(-1);
    pDownloader->SetRequest(clipId, uploadDate, resume);
    hr = pDownloader->Start();
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to start proxy clip downloadery. : ShotID=%lld, ClipID=%lld", shotId, clipId);
        return hr;
    }
    return S_OK;
}

// Works in two passes: first the states of all busy downloaders go into the progress map, then the
// totals are sent, so that each total includes the latest values of the shot's other clips.
void ProxyDownloadManager::NotifyDownloadProgress(const std::list<ProxyClipDownloader*>& downloaders)
{
    std::vector<long long> noted;
    for (ProxyClipDownloader* pDownloader : downloaders)
    {
        const ProxyClipDownloader::State state = pDownloader->GetState();
        // A downloader whose state names no shot or clip has nothing to report yet.
        if (state.shotId < 0 || state.clipId < 0)
            continue;
        // Looked up with find, so that a shot no longer tracked is skipped rather than given a
        // new, empty entry.
        auto shot = m_progress.find(state.shotId);
        if (shot == m_progress.end())
            continue;
        auto clip = std::get<1>(shot->second).find(state.clipId);
        if (clip == std::get<1>(shot->second).end())
            continue;
        clip->second = state.downloadProgress;
        noted.push_back(state.shotId);
    }
    for (long long shotId : noted)
    {
        // The noted Ids were found in the map during the first pass, so the index operator is
        // expected to meet an existing entry.
        const auto& entry = m_progress[shotId];
        if (std::get<1>(entry).empty())
            continue;
        NotifyDownloadProgress(shotId, std::get<0>(entry), ShotProgress::Aggregate(std::get<1>(entry)));
    }
}

} // namespace Trellick::Model::Service
