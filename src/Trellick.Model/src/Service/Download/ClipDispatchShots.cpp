/*
 * Turns a shot request into queued clip requests, and later points a downloader at one of those
 * clips. A request ends in one of three ways: the shot needs no download, it waits in the
 * waiting-for-clips queue, or its clips go into the clip queue with an entry each in m_progress.
 * The start of a clip reads the shot from the repository again, so a suspension set while the clip
 * was queued still counts. The progress map has no lock here, so these methods rely on running on
 * the service thread.
 */
#include "Service/Download/ClipDispatch.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "Path.h"
#include "Service/Download/ProxyDownloadManager.h"
#include "Service/Util/ClipRows.h"
#include "Trellick/Model/ModelResult.h"

// The requests of shots that the dispatch expands into clip requests, and the
// start of one clip's download.
namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

// Returns S_OK when clips were queued or the shot waits, S_FALSE when nothing is left to download,
// and a failure code when the shot or its clip list cannot be read.
HRESULT ClipDispatch::RequestShotDownload(long long shotId, bool resume, bool priority)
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
    const int shotNumber = ProxyDownloadManager::ShotNumberOf(shot);

    ComPtr<IRepositoryDataList> clips;
    hr = pRepository->GetClips(shotId, &clips);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to get clips.(0x%08X) : Shot=%lld(%d)", static_cast<unsigned>(hr), shotId,
                  shotNumber);
        return hr;
    }
    // S_FALSE or no list at all is an error, while an empty list is not: that one passes here and
    // the shot waits for its clips further down.
    if (hr == S_FALSE || !clips)
    {
        LOG_ERROR(m_log, "Not found clips. : Shot=%lld(%d)", shotId, shotNumber);
        return MODEL_E_NOT_FOUND;
    }

    // The count includes rows that the loop skips as unreadable. With 4 clips and one unreadable,
    // at most 3 can count as downloaded, so the shot is not completed by mistake.
    const int clipCount = clips->GetCount();
    std::vector<ComPtr<IProxyClipData>> rows;
    for (int i = 0; i < clipCount; ++i)
    {
        ComPtr<IProxyClipData> clip = ClipRows::At(clips, i);
        if (!clip)
            continue;
        // A forced request resets the rows before they are counted: a shot with 4 downloaded clips
        // then counts 0, and all 4 are queued. A failed write is only logged, because the rows in
        // memory already carry the reset.
        if (!resume)
        {
            clip->SetStatus(ClipStatus::None);
            clip->SetDownloadSize(0);
            clip->SetContentSize(0);
            const ProxyClipDataProperty properties[] = {ProxyClipDataProperty::Status,
                                                        ProxyClipDataProperty::DownloadSize,
                                                        ProxyClipDataProperty::ContentSize};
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
        m_queues.waitingClips.AddRequest(ShotDownloadRequest{shotId, resume, priority, 0}, false);
        return S_OK;
    }
    int downloaded = 0;
    for (const ComPtr<IProxyClipData>& clip : rows)
        downloaded += clip->Status() == ClipStatus::Downloaded ? 1 : 0;
    // An unpublished shot may still gain clips, so even with all its known clips on disk it is not
    // completed here; it goes on to the waiting queue at the end.
    if (downloaded >= clipCount && shot->Published())
    {
        // Every clip is on disk, but the program ended between the last one
        // and the shot's completion: complete it now, or it would never
        // reach the download list.
        if (FAILED(CompleteShot(shotId, std::string(), resume)))
            LOG_ERROR(m_log, "Failed to update shot database. : Shot=%lld(%d)", shotId, shotNumber);
        return S_FALSE;
    }

    // A forced request is the user's: clips put back start over.
    if (!resume)
        m_putBacks.ClearShot(shotId);
    else if (WaitAfterPutBack(shotId, rows))
        return S_OK;

    // A first report, sent before any clip starts, so that listeners see what is already on disk:
    // 3 of 4 clips give 0.75.
    ProxyDownloadProgress progress;
    progress.clipCount = clipCount;
    progress.downloadedClipCount = downloaded;
    progress.progress = clipCount > 0 ? static_cast<float>(downloaded) * (1.0f / static_cast<float>(clipCount)) : 0.0f;
    progress.bytesPerSecond = 0;
    progress.remainSeconds = 0;
    m_events.NotifyDownloadProgress(shotId, shotNumber, progress);

    // A shot requested again keeps its entry, and with it the numbers of clips that are already
    // transferring; only clips not yet in the map are added below.
    auto entry = m_progress.find(shotId);
    if (entry == m_progress.end())
        entry = m_progress.emplace(shotId, std::make_tuple(shotNumber, ShotProgress::ClipMap())).first;
    ShotProgress::ClipMap& clipProgress = std::get<1>(entry->second);
    for (const ComPtr<IProxyClipData>& clip : rows)
    {
        // On a resume only clips with status None are queued; one that is downloading or
        // downloaded is left alone.
        if (clip->Status() == ClipStatus::None || !resume)
            m_queues.clips.AddRequest(ClipDownloadRequest{shotId, clip->Id(), resume}, priority);
        if (clipProgress.count(clip->Id()) != 0)
            continue;
        ProxyClipDownloader::DownloadProgress initial;
        if (clip->Status() == ClipStatus::Downloaded)
        {
            initial.progress = 1.0f;
            initial.totalBytes = clip->ContentSize();
            initial.receivedBytes = clip->DownloadSize();
            initial.writtenBytes = 0;
            initial.bytesPerSecond = 1;
            initial.remainSeconds = 0;
        }
        else
        {
            // -1 marks speed and remaining time as unknown until the clip's downloader reports.
            initial.bytesPerSecond = -1;
            initial.remainSeconds = -1;
        }
        clipProgress.emplace(clip->Id(), initial);
    }

    // The shot is queued here as well as its clips, with the number of clips known now, since more
    // may follow until it is published.
    if (!shot->Published())
        m_queues.waitingClips.AddRequest(ShotDownloadRequest{shotId, resume, priority, clipCount}, false);
    return S_OK;
}

// Prepares the shot's row for the clip, then starts the downloader. Every failure before the Stop
// call leaves the downloader untouched.
HRESULT ClipDispatch::StartDownloadClip(ProxyClipDownloader* pDownloader, long long shotId, long long clipId,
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
    if (shot->SuspendFlag())
    {
        LOG_INFO(m_log, "Shot download has been suspended. : ShotID=%lld", shotId);
        return MODEL_E_SUSPENDED;
    }

    ComPtr<IProxyMetadata> metadata;
    // Metadata is optional: on failure or when there is none, the folder names are built from the
    // shot with a null metadata pointer.
    if (pRepository->GetMetadata(shotId, &metadata) != S_OK)
        metadata.Reset();
    std::string assetPath;
    // The first level without a name ends the path: if level 2 is empty, level 3 is not used even
    // when it is set.
    for (SaveDirectoryType level : {m_settings.directoryLevel1, m_settings.directoryLevel2, m_settings.directoryLevel3})
    {
        const std::string name = ProxyDownloadManager::GetSaveDirectoryName(shot, metadata, level);
        if (name.empty())
            break;
        assetPath = util::Path::combine(assetPath, name);
    }
    shot->SetAssetPath(assetPath.c_str());

    const int shotNumber = ProxyDownloadManager::ShotNumberOf(shot);
    // The order matters: a count of 1 writes the asset path alone, 2 adds the status. The status
    // is written and announced just for the clip that moves the shot to Downloading, not for those
    // that follow.
    ProxyShotDataProperty properties[] = {ProxyShotDataProperty::AssetPath, ProxyShotDataProperty::Status};
    int count = 1;
    if (shot->Status() != ShotStatus::Downloading)
    {
        shot->SetStatus(ShotStatus::Downloading);
        m_events.NotifyDownloadStatus(shotId, shotNumber, DownloadStatus::Downloading, true);
        count = 2;
    }
    hr = pRepository->UpdateShot(shotId, shot, properties, count);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to update shot database.(0x%08X) : ShotID=%lld, ClipID=%lld",
                  static_cast<unsigned>(hr), shotId, clipId);
        return hr;
    }

    std::string uploadDate;
    ComPtr<IRepositoryDataList> clips;
    // A failure here does not stop the download; the clip starts without an upload date.
    hr = pRepository->GetClips(shotId, &clips);
    if (FAILED(hr))
        LOG_ERROR(m_log, "[0x%08X] Failed to get clip database. : ShotID=%lld", static_cast<unsigned>(hr), shotId);
    else
        uploadDate = m_completion.FindUploadDate(shot, clips);

    // The downloader is told to stop before its request is replaced, and started once the new one
    // is set.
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

// One clip that must pause holds the whole shot: the caller returns without queuing any clip,
// including those that were not put back.
bool ClipDispatch::WaitAfterPutBack(long long shotId, const std::vector<ComPtr<IProxyClipData>>& rows)
{
    // A setting of 0 or less counts as 1 second, so the pause is never zero; 30 gives 30000 ms.
    const auto interval = std::chrono::milliseconds(std::max(1, m_settings.updateIntervalSec) * 1000LL);
    const auto now = std::chrono::steady_clock::now();
    bool waiting = false;
    for (const ComPtr<IProxyClipData>& clip : rows)
    {
        if (clip->Status() != ClipStatus::None)
            continue;
        // Zero means that the clip has no put-back to wait for. The loop does not end at the first
        // one found, so that each such clip gets its own pause.
        const int inARow = m_putBacks.TakeFetch(clip->Id());
        if (inARow == 0)
            continue;
        // A clip put back failed as a transfer that gave up does: it waits
        // its pause, longer with each put-back in a row.
        m_clipRetries.PutBack(shotId, clip->Id(), now, interval, inARow);
        LOG_INFO(m_log, "Clip put back waits before it is fetched again. : ShotID=%lld, ClipID=%lld, InARow=%d",
                 shotId, clip->Id(), inARow);
        waiting = true;
    }
    if (!waiting)
        return false;
    // Asked for as a resume, so that the retry does not reset clips already on disk. A matching
    // request is removed first, so the shot does not wait twice.
    const ShotDownloadRequest retry{shotId, true, false, 0};
    m_queues.waitingClips.RemoveRequest(retry);
    m_queues.waitingClips.AddRequest(retry, false);
    return true;
}

} // namespace Trellick::Model::Service
