/*
 * Turns a request for a shot into a row marked Requested and an entry in the shot queue, or into a
 * waiting entry if the repository has no row for it. A request by number or by Id first looks up
 * the row, and both end in the overload that takes the row. That one writes the shot and, for a
 * forced request (resume false), its clips under the shared row lock, and only then sends the
 * Requested event, ends the retry pauses and queues the shot.
 */
#include "Service/Download/ShotRequests.h"

#include <string>

#include "Service/Download/ProxyDownloadManager.h"
#include "Service/Util/ClipRows.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

// Apart from the lock, everything is kept by reference too, so all arguments must outlive this
// object.
ShotRequests::ShotRequests(const ProxyDownloadSettings& settings, const ProxyRepositoryHolder& repository,
                           DownloadQueues& queues, DownloadEvents& events, ForcedRequests& forcedRequests,
                           ClipRetryPauses& clipRetries, std::mutex& shotRows, appfw::logging::LoggerHelper& log)
    : m_settings(settings), m_repository(repository), m_queues(queues), m_events(events),
      m_forcedRequests(forcedRequests), m_clipRetries(clipRetries), m_shotRows(shotRows), m_log(log)
{
}

HRESULT ShotRequests::RequestShot(int shotNumber, bool resume, bool priority)
{
    const std::string name =
        RepositoryUtil::MakeProxyShotName(m_settings.url.c_str(), std::to_string(shotNumber).c_str());
    ComPtr<IProxyShotData> shot;
    HRESULT hr = m_repository.Get()->GetShot(name.c_str(), &shot);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to query shot from database. : ShotNumber=%d, ShotName=%s",
                  static_cast<unsigned>(hr), shotNumber, name.c_str());
        return hr;
    }
    // A lookup that succeeds without a shot means that it is not registered yet. The waiting entry
    // therefore carries the shot number, whereas entries of the shots queue carry the row's Id;
    // the two must not be mixed.
    if (!shot)
    {
        m_events.NotifyDownloadStatus(-1, shotNumber, DownloadStatus::Requesting, true);
        m_queues.waitingRegistration.AddRequest(ShotDownloadRequest{shotNumber, resume, priority, 0}, false);
        return S_OK;
    }
    hr = AddShotDownloadRequest(shot, resume, priority);
    if (FAILED(hr))
        LOG_ERROR(m_log, "[0x%08X] Failed to add shot download request. : ShotNumber=%d, ShotName=%s",
                  static_cast<unsigned>(hr), shotNumber, name.c_str());
    else if (hr == S_FALSE)
        LOG_WARN(m_log, "Already downloaded : ShotNumber=%d, ShotName=%s", shotNumber, name.c_str());
    return hr;
}

HRESULT ShotRequests::AddShotDownloadRequest(IProxyShotData* pShot, bool resume, bool priority)
{
    // A forced request skips this check and starts over whatever the status is; a suspended shot
    // passes it too and is requested again with its clip rows kept.
    if (resume && pShot->Status() != ShotStatus::None && !pShot->SuspendFlag())
    {
        // A shot under way whose failed clips wait out their pause: the
        // request ends the pause and asks for them at once.
        const bool underWay = pShot->Status() == ShotStatus::Requested || pShot->Status() == ShotStatus::Downloading;
        // ClearShot is reached only for a shot under way, so a downloaded or failed one keeps its
        // pauses untouched. The row already has a fitting status here, so it is not written again.
        if (!underWay || !m_clipRetries.ClearShot(pShot->Id()))
            return S_FALSE;
        LOG_INFO(m_log, "Failed clips of the shot are asked for again. : ShotID=%lld", pShot->Id());
        m_queues.shots.AddRequest(ShotDownloadRequest{pShot->Id(), true, priority, 0}, false);
        return S_OK;
    }

    IProxyRepository* pRepository = m_repository.Get();
    const long long shotId = pShot->Id();
    const int shotNumber = ProxyDownloadManager::ShotNumberOf(pShot);
    m_events.NotifyDownloadStatus(shotId, shotNumber, DownloadStatus::Requesting, true);

    HRESULT hr = S_OK;
    {
        // The shot and its clips are written as one step for the completion,
        // which decides on them under the same lock.
        std::lock_guard<std::mutex> lock(m_shotRows);
        // The mark is set before the row is written and within the lock, so that the completion
        // cannot see the new status without it; a failed write takes it back below.
        if (!resume)
            m_forcedRequests.SetPending(shotId, true);
        pShot->SetStatus(ShotStatus::Requested);
        pShot->SetSuspendFlag(false);
        const ProxyShotDataProperty properties[] = {ProxyShotDataProperty::Status,
                                                    ProxyShotDataProperty::SuspendFlag};
        hr = pRepository->UpdateShot(shotId, pShot, properties, 2);
        if (FAILED(hr) && !resume)
            m_forcedRequests.SetPending(shotId, false);
        // The clips are reset before the lock is released, or the completion could judge the newly
        // requested shot by its old clip statuses.
        if (SUCCEEDED(hr) && !resume)
            ResetClipRows(shotId);
    }
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to add shot download request.(Failed to update shot status.(0x%08X)) : ShotID=%lld",
                  static_cast<unsigned>(hr), shotId);
        // Callers get this code for any failed write; the repository's own code is only in the
        // log.
        return MODEL_E_NOT_FOUND;
    }

    m_events.NotifyDownloadStatus(shotId, shotNumber, DownloadStatus::Requested, true);
    // A new request tries the shot's failed clips at once, each with a first pause again.
    m_clipRetries.ClearShot(shotId);
    // Queued last, so that whoever takes the entry finds the row written and the pauses ended.
    m_queues.shots.AddRequest(ShotDownloadRequest{shotId, resume, priority, 0}, false);
    return S_OK;
}

// Runs with m_shotRows already held by the caller; it must not lock it again, as std::mutex is not
// recursive.
void ShotRequests::ResetClipRows(long long shotId)
{
    IProxyRepository* pRepository = m_repository.Get();
    ComPtr<IRepositoryDataList> clips;
    // Without a clip list the old clip rows stay as they are, and the request still goes on.
    if (FAILED(pRepository->GetClips(shotId, &clips)) || !clips)
        return;
    const ProxyClipDataProperty properties[] = {ProxyClipDataProperty::Status, ProxyClipDataProperty::AssetPath};
    for (int i = 0; i < clips->GetCount(); ++i)
    {
        ComPtr<IProxyClipData> clip = ClipRows::At(clips, i);
        if (!clip)
            continue;
        clip->SetStatus(ClipStatus::None);
        clip->SetAssetPath("");
        pRepository->UpdateClip(clip->Id(), clip, properties, 2);
    }
}

HRESULT ShotRequests::AddShotDownloadRequest(long long shotId, bool resume, bool priority)
{
    ComPtr<IProxyShotData> shot;
    const HRESULT hr = m_repository.Get()->GetShot(shotId, &shot);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to add shot download request.(Failed to get shot.(0x%08X)) : ShotID=%lld",
                  static_cast<unsigned>(hr), shotId);
        return hr;
    }
    // Unlike a request by number, an unknown Id is refused and not left waiting, since there is no
    // shot number to look for.
    if (!shot)
    {
        LOG_ERROR(m_log, "Failed to add shot download request.(Not found shot) : ShotID=%lld", shotId);
        return MODEL_E_NOT_FOUND;
    }
    return AddShotDownloadRequest(shot, resume, priority);
}

} // namespace Trellick::Model::Service
