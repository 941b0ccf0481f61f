#include "Service/Download/ClipDispatch.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>
#include <vector>

#include "Service/ClipCheck/ClipHold.h"
#include "Service/Download/ServiceOutage.h"
#include "Service/Util/SaveDirectoryCheck.h"
#include "Trellick/Model/ModelResult.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

namespace {

constexpr int kCycleMs = 100;
// With nothing to do the loop waits for a request, looking round at least this often.
constexpr auto kIdleWait = std::chrono::milliseconds(1000);

bool IsDatabaseFailure(HRESULT hr)
{
    return (static_cast<unsigned>(hr) & 0xFFFF0000u) == 0xA0040000u;
}

} // namespace

ClipDispatch::ClipDispatch(const ProxyDownloadSettings& settings, const ProxyRepositoryHolder& repository,
                           DownloadQueues& queues, DownloadEvents& events, DownloadRun& run,
                           ShotCompletion& completion, ForcedRequests& forcedRequests, ClipRetryPauses& clipRetries,
                           ClipPutBacks& putBacks, appfw::logging::LoggerHelper& log)
    : m_settings(settings), m_repository(repository), m_queues(queues), m_events(events), m_run(run),
      m_completion(completion), m_forcedRequests(forcedRequests), m_clipRetries(clipRetries), m_putBacks(putBacks),
      m_log(log)
{
}

void ClipDispatch::BeginRun(std::vector<std::unique_ptr<ProxyClipDownloader>> downloaders)
{
    m_progress.clear();
    m_clipRetries.Clear();
    m_putBacks.Clear();
    m_folderPause.Reset();
    m_lastClipsCheck = std::chrono::steady_clock::now();
    m_pool.owned = std::move(downloaders);
    for (const std::unique_ptr<ProxyClipDownloader>& downloader : m_pool.owned)
        m_pool.idle.push_back(downloader.get());
}

void ClipDispatch::RunCycle()
{
    CheckWaitingForClips();
    CheckFolderPause();
    ExpandShotRequests();
    StartClipRequests();
    if (!m_pool.busy.empty())
        NotifyDownloadProgress(m_pool.busy);
    CollectFinishedClips();
    WaitForNextCycle();
}

void ClipDispatch::StopClips()
{
    m_finishedAtStop.clear();
    for (ProxyClipDownloader* pDownloader : m_pool.busy)
    {
        if (pDownloader->IsFinished())
            m_finishedAtStop.push_back(pDownloader);
        else
            pDownloader->RequestStop();
    }
}

void ClipDispatch::EndRun()
{
    for (ProxyClipDownloader* pDownloader : m_finishedAtStop)
        HandleClipResult(*pDownloader, m_pool.running[pDownloader], true);
    m_finishedAtStop.clear();
    // Every download still running ends, its thread joined, before any
    // downloader is destroyed: a destructor's own wait would come after the
    // object had begun to go (a subclass's part already gone) under a thread
    // that still uses it.
    for (const std::unique_ptr<ProxyClipDownloader>& downloader : m_pool.owned)
        downloader->Stop(-1);
    m_pool.busy.clear();
    m_pool.idle.clear();
    m_pool.running.clear();
    m_pool.owned.clear();
}

// A cycle every 100 ms while clips download or requests wait to be started;
// with nothing to start, no cycle until a shot or clip request comes (its
// queue wakes the loop) or the look at the shots waiting for clips, or at the
// paused download folder, is due.
void ClipDispatch::WaitForNextCycle()
{
    if (!m_pool.busy.empty() || m_queues.shots.GetCount() > 0 || m_queues.clips.GetCount() > 0)
    {
        m_run.WaitForStop(std::chrono::milliseconds(kCycleMs));
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const auto interval = std::chrono::milliseconds(std::max(1, m_settings.updateIntervalSec) * 1000LL);
    // A check is due once more than the interval has passed.
    auto until = [&](std::chrono::steady_clock::time_point last) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(last + interval - now) +
               std::chrono::milliseconds(1);
    };
    std::chrono::milliseconds wait = kIdleWait;
    if (m_queues.waitingClips.GetCount() > 0)
        wait = std::min(wait, until(m_lastClipsCheck));
    if (m_folderPause.IsPaused())
        wait = std::min(wait, until(m_folderPause.LastCheck()));
    m_run.WaitForWork(std::max(wait, std::chrono::milliseconds(0)));
}

void ClipDispatch::CheckWaitingForClips()
{
    const auto interval = std::chrono::milliseconds(std::max(1, m_settings.updateIntervalSec) * 1000LL);
    if (std::chrono::steady_clock::now() - m_lastClipsCheck <= interval ||
        m_queues.waitingClips.GetCount() == 0)
        return;

    IProxyRepository* pRepository = m_repository.Get();
    const auto now = std::chrono::steady_clock::now();
    std::vector<ShotDownloadRequest> kept;
    ShotDownloadRequest request;
    while (m_queues.waitingClips.GetRequest(request))
    {
        if (m_run.IsStopRequested())
            break;
        if (m_clipRetries.DueAt(request.key) > now)
        {
            kept.push_back(request);
            continue;
        }
        ComPtr<IProxyShotData> shot;
        ComPtr<IRepositoryDataList> clips;
        if (pRepository->GetShot(request.key, &shot) != S_OK || !shot ||
            pRepository->GetClips(request.key, &clips) != S_OK || !clips)
        {
            kept.push_back(request);
            continue;
        }
        // A shot without clips waits for them even when it is published.
        if (clips->GetCount() > request.clipCount || (shot->Published() && clips->GetCount() > 0))
            m_queues.shots.AddRequest(ShotDownloadRequest{request.key, request.resume, request.priority, 0},
                                                false);
        else
            kept.push_back(request);
    }
    for (const ShotDownloadRequest& back : kept)
        m_queues.waitingClips.AddRequest(back, false);
    m_lastClipsCheck = std::chrono::steady_clock::now();
}

void ClipDispatch::CheckFolderPause()
{
    const auto interval = std::chrono::milliseconds(std::max(1, m_settings.updateIntervalSec) * 1000LL);
    if (!m_folderPause.IsPaused() || std::chrono::steady_clock::now() - m_folderPause.LastCheck() <= interval)
        return;
    m_folderPause.Checked(std::chrono::steady_clock::now());
    const HRESULT folder = SaveDirectoryCheck::Check(m_settings.downloadDirectory, m_settings.downloadDirectory);
    if (folder == MODEL_E_NO_SAVE_DIRECTORY || folder == MODEL_E_INVALID_DIRECTORY)
        return;
    LOG_INFO(m_log, "Clip downloads go on: the download directory takes files. : Directory=%s",
             m_settings.downloadDirectory.c_str());
    for (const long long shotId : m_folderPause.Resume())
        m_queues.shots.AddRequest(ShotDownloadRequest{shotId, true, false, 0}, false);
}

void ClipDispatch::ExpandShotRequests()
{
    // A forced download resets the rows of all the shot's clips: it waits
    // while a downloader still works on one of them.
    std::set<long long> busyShots;
    for (const auto& held : m_pool.running)
        busyShots.insert(held.second.shotId);

    std::vector<ShotDownloadRequest> deferred;
    ShotDownloadRequest request;
    while (m_queues.shots.GetRequest(request))
    {
        if (m_run.IsStopRequested())
            break;
        if (!request.resume && busyShots.count(request.key) != 0)
        {
            deferred.push_back(request);
            continue;
        }
        const HRESULT hr = RequestShotDownload(request.key, request.resume, request.priority);
        if (!request.resume)
            m_forcedRequests.SetPending(request.key, false);
        if (FAILED(hr))
        {
            LOG_WARN(m_log, "Failed to request shot download.(0x%08X) : ShotID=%lld", static_cast<unsigned>(hr),
                     request.key);
        }
        else if (hr == S_FALSE && FAILED(CompleteShot(request.key, std::string(), request.resume)))
        {
            LOG_ERROR(m_log, "Failed to update shot database. : ShotID=%lld", request.key);
        }
    }
    for (const ShotDownloadRequest& back : deferred)
    {
        // A request of the shot that came in meanwhile takes its place.
        if (!m_queues.shots.AddRequest(back, false))
            m_forcedRequests.SetPending(back.key, false);
    }
}

void ClipDispatch::StartClipRequests()
{
    if (m_folderPause.IsPaused())
        return;
    // A clip is never given to a second downloader while one still holds it,
    // and none is started after the stop.
    std::vector<ClipDownloadRequest> deferred;
    ClipDownloadRequest request;
    while (!m_pool.idle.empty() && !m_run.IsStopRequested() && m_queues.clips.GetRequest(request))
    {
        const bool held = std::any_of(m_pool.running.begin(), m_pool.running.end(), [&](const auto& running) {
            return running.second.clipId == request.clipId;
        });
        if (held)
        {
            deferred.push_back(request);
            continue;
        }
        ProxyClipDownloader* pDownloader = m_pool.idle.front();
        const HRESULT hr = StartDownloadClip(pDownloader, request.shotId, request.clipId, request.resume);
        if (hr == MODEL_E_SUSPENDED)
        {
            LOG_INFO(m_log, "Clip download has been suspended. : ShotID=%lld, ClipID=%lld", request.shotId,
                     request.clipId);
            break;
        }
        if (FAILED(hr))
        {
            LOG_ERROR(m_log, "Failed to start clip download. : ShotID=%lld, ClipID=%lld", request.shotId,
                      request.clipId);
            continue;
        }
        m_pool.idle.pop_front();
        m_pool.busy.push_back(pDownloader);
        m_pool.running[pDownloader] = request;
    }
    // They keep their place at the head of the queue.
    for (auto it = deferred.rbegin(); it != deferred.rend(); ++it)
        m_queues.clips.AddRequest(*it, true);
}

void ClipDispatch::CollectFinishedClips()
{
    std::set<long long> ended;
    for (auto it = m_pool.busy.begin(); it != m_pool.busy.end();)
    {
        ProxyClipDownloader* pDownloader = *it;
        if (!pDownloader->IsFinished())
        {
            ++it;
            continue;
        }
        const ClipDownloadRequest request = m_pool.running[pDownloader];
        HandleClipResult(*pDownloader, request, false);
        ended.insert(request.shotId);
        m_pool.running.erase(pDownloader);
        it = m_pool.busy.erase(it);
        m_pool.idle.push_back(pDownloader);
    }
    // The speed of an ended clip no longer counts: a shot of which nothing
    // transfers any more shows no speed.
    for (long long shotId : ended)
        SendShotProgress(shotId);
}

void ClipDispatch::HandleClipResult(ProxyClipDownloader& downloader, const ClipDownloadRequest& request,
                                            bool atStop)
{
    const HRESULT result = downloader.GetResult();
    const ProxyClipDownloader::State state = downloader.GetState();
    const long long shotId = state.shotId >= 0 ? state.shotId : request.shotId;
    const long long clipId = state.clipId >= 0 ? state.clipId : request.clipId;
    const bool storageLess = result == MODEL_E_STORAGE_LESS;
    const bool network = ServiceOutage::IsNetworkFailure(result);
    const bool database = IsDatabaseFailure(result);

    if (result == S_OK)
    {
        m_clipRetries.Succeeded(clipId);
        CountClipDone(shotId, clipId);
        // A forced request of the shot will download this clip again.
        if (!atStop && !m_forcedRequests.IsPending(shotId) &&
            FAILED(CompleteShot(shotId, downloader.GetUploadDate(), downloader.GetResume())))
            LOG_ERROR(m_log, "Failed to update shot database. : Shot=%lld(%d), Clip=%lld(%d)", shotId,
                      state.shotNumber, state.clipId, state.clipNumber);
        return;
    }
    if (result == MODEL_E_NO_SAVE_DIRECTORY || result == MODEL_E_INVALID_DIRECTORY)
    {
        // One report for the folder, however many clips fail on it.
        if (m_folderPause.Pause(shotId, result, std::chrono::steady_clock::now()))
        {
            LOG_WARN(m_log, "Clip downloads pause until the download directory takes files.(0x%08X) : Directory=%s",
                     static_cast<unsigned>(result), m_settings.downloadDirectory.c_str());
            m_events.NotifyDownloadError(result);
        }
        return;
    }
    if (result == MODEL_E_OUT_OF_MEMORY)
    {
        m_events.NotifyDownloadError(result);
        return;
    }
    if (atStop && database)
        return;
    if (storageLess || network || database)
    {
        if (atStop && network)
            LOG_ERROR(m_log, "Err MAKE_AFW_NETWORK_E_HRESULT(0x%08X)", static_cast<unsigned>(result));
        m_events.NotifyDownloadStatus(shotId, state.shotNumber, DownloadStatus::Canceled, true);
        m_events.NotifyDownloadError(result);
        return;
    }
    if (!FAILED(result) || atStop)
        return;
    if (result == MODEL_E_CLIP_NOT_WHOLE)
    {
        PutBack(shotId, clipId, state);
        return;
    }
    // A clip that the service no longer has suspended its shot: the row says
    // so, and the other shots go on. No error event: nothing of the network,
    // the database or the folder failed.
    ComPtr<IProxyShotData> shot;
    if (m_repository.Get()->GetShot(shotId, &shot) == S_OK && shot && shot->SuspendFlag())
        m_events.NotifyDownloadStatus(shotId, state.shotNumber, DownloadStatus::Canceled, true);
    else
        RetryLater(shotId, clipId);
    m_events.NotifyClipFailure(shotId, state.shotNumber, result);
}

void ClipDispatch::CountClipDone(long long shotId, long long clipId)
{
    // The cycle copies the downloaders' progress before it collects them: a
    // clip that ended in between would keep the share it had then.
    const auto shot = m_progress.find(shotId);
    if (shot == m_progress.end())
        return;
    const auto clip = std::get<1>(shot->second).find(clipId);
    if (clip != std::get<1>(shot->second).end())
        clip->second.progress = 1.0f;
}

void ClipDispatch::RetryLater(long long shotId, long long clipId)
{
    // A clip that failed on its own (its transfer gave up, its document did
    // not read) would leave its shot downloading for ever: the shot waits with
    // those whose clips are not all there, and once the clip's pause is over
    // its clips that are not on disk are asked for again, whether or not the
    // shot got new clips meanwhile (a shot not yet published waits in that
    // queue for new clips: its entry is replaced).
    const auto interval = std::chrono::milliseconds(std::max(1, m_settings.updateIntervalSec) * 1000LL);
    // How far the clip's video got: its row counts the bytes on disk.
    ComPtr<IProxyClipData> clip;
    const long long reached = m_repository.Get()->GetClip(clipId, &clip) == S_OK && clip ? clip->DownloadSize() : 0;
    m_clipRetries.Failed(shotId, clipId, std::chrono::steady_clock::now(), interval, reached);
    const ShotDownloadRequest retry{shotId, true, false, 0};
    m_queues.waitingClips.RemoveRequest(retry);
    m_queues.waitingClips.AddRequest(retry, false);
}

void ClipDispatch::PutBack(long long shotId, long long clipId, const ClipDownloadState& state)
{
    // A page says so on the shot's row, as a transfer that gave up on pages does.
    if (state.videoVerdict == ClipBytes::Verdict::Page)
        m_events.NotifyClipFailure(shotId, state.shotNumber, MODEL_E_PAGE_IN_PLACE_OF_VIDEO);
    const int inARow = m_putBacks.Count(shotId, clipId);
    if (ClipHold::IsDue(inARow))
    {
        const HRESULT held =
            ClipHold::Hold(m_repository.Get(), m_putBacks, shotId, state.videoVerdict, inARow, m_log);
        m_events.NotifyDownloadStatus(shotId, state.shotNumber, DownloadStatus::Canceled, true);
        m_events.NotifyDownloadError(held);
        return;
    }
    const auto interval = std::chrono::milliseconds(std::max(1, m_settings.updateIntervalSec) * 1000LL);
    m_clipRetries.PutBack(shotId, clipId, std::chrono::steady_clock::now(), interval, inARow);
    LOG_INFO(m_log, "Clip put back waits before it is fetched again. : ShotID=%lld, ClipID=%lld, InARow=%d", shotId,
             clipId, inARow);
    const ShotDownloadRequest retry{shotId, true, false, 0};
    m_queues.waitingClips.RemoveRequest(retry);
    m_queues.waitingClips.AddRequest(retry, false);
}

HRESULT ClipDispatch::CompleteShot(long long shotId, const std::string& uploadDate, bool resume)
{
    const HRESULT hr = m_completion.UpdateShotData(shotId, uploadDate, resume);
    // A shot recorded downloaded has no progress left to show.
    if (hr == S_OK)
        m_progress.erase(shotId);
    return hr;
}

void ClipDispatch::NotifyDownloadProgress(const std::list<ProxyClipDownloader*>& downloaders)
{
    std::vector<long long> noted;
    for (ProxyClipDownloader* pDownloader : downloaders)
    {
        const ProxyClipDownloader::State state = pDownloader->GetState();
        if (state.shotId < 0 || state.clipId < 0)
            continue;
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
        SendShotProgress(shotId);
}

void ClipDispatch::SendShotProgress(long long shotId)
{
    const auto entry = m_progress.find(shotId);
    if (entry == m_progress.end() || std::get<1>(entry->second).empty())
        return;
    std::set<long long> transferring;
    for (const auto& running : m_pool.running)
    {
        if (running.second.shotId == shotId && !running.first->IsFinished())
            transferring.insert(running.second.clipId);
    }
    m_events.NotifyDownloadProgress(shotId, std::get<0>(entry->second),
                                     ShotProgress::Aggregate(std::get<1>(entry->second), transferring));
}

} // namespace Trellick::Model::Service
