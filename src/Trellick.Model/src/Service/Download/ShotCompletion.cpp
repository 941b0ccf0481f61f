/*
 * Brings a shot whose clips are all downloaded to its final state, and sorts out shots left
 * unfinished. UpdateShotData checks the shot, asks the service for an upload date if it was given
 * none, checks again under the shared lock, writes the download list's row, marks the shot and
 * sends the event. A note spans the marking and the event, so that SendNotedDownloadedEvents can
 * later send what was cut off. UpdateImcompleteShotStatus stands apart from that path and works
 * out a status from the clip rows and the files on disk.
 */
#include "Service/Download/ShotCompletion.h"

#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "ModelUtil.h"
#include "Path.h"
#include "Service/ClipCheck/ClipChain.h"
#include "Service/Download/DownloadRequests.h"
#include "Service/Download/DownloadedEventNotes.h"
#include "Service/Download/FeedElements.h"
#include "Service/Download/ProxyDownloadManager.h"
#include "Service/ClipCheck/ShotSuspension.h"
#include "Service/Util/ClipRows.h"
#include "ServiceContainer.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "Trellick/SDK/IClipFilesElement.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IShotEntryElement.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

namespace {

DateTimeOffset ToModelDate(const Trellick::SDK::DateTimeOffset& value)
{
    return DateTimeOffset{value.year, value.month, value.day, value.hour, value.minute, value.second, value.offset};
}

} // namespace

// The mutex is the caller's own, not a copy, so UpdateShotData shuts out whatever other code locks
// the same one.
ShotCompletion::ShotCompletion(const ProxyDownloadSettings& settings, const ProxyRepositoryHolder& repository,
                               const ZephrantWebServiceHolder& webService, DownloadEvents& events,
                               const DownloadRun& run, std::mutex& shotRows, appfw::logging::LoggerHelper& log)
    : m_settings(settings), m_repository(repository), m_webService(webService), m_events(events), m_run(run),
      m_shotRows(shotRows), m_log(log)
{
}

// Takes one of two ways to the date: a single clip is asked for by its clip number, a shot of two
// or more clips by its global shot id. The result is empty for no clips, no usable answer or a
// stop alike; UpdateShotData tells the stop apart by asking m_run itself.
std::string ShotCompletion::FindUploadDate(IProxyShotData* pShot, IRepositoryDataList* pClips)
{
    const int clipCount = pClips != nullptr ? pClips->GetCount() : 0;
    DownloadRequests requests(m_webService.Get(), [this] { return m_run.IsStopRequested(); });
    if (clipCount == 1)
    {
        ComPtr<IProxyClipData> clip = ClipRows::At(pClips, 0);
        int clipNumber = 0;
        try
        {
            clipNumber = clip ? RepositoryUtil::GetProxyClipNumber(clip) : 0;
        }
        catch (const std::exception&)
        {
            // A clip number that cannot be read costs only the date; the shot can still be
            // completed.
            return std::string();
        }
        ComPtr<Trellick::SDK::IClipFilesElement> files;
        requests.GetClipFiles(clipNumber, &files, nullptr);
        if (!files || files->GetClip() == nullptr)
            return std::string();
        return ModelUtil::ToDateTimeOffsetString(ToModelDate(files->GetClip()->GetUpdated()), true);
    }
    // Without a global shot id the list would not be filtered: its first
    // entry would be another shot's.
    const std::string globalShotId = pShot->GlobalShotID();
    if (clipCount < 2 || globalShotId.empty())
        return std::string();
    ComPtr<Trellick::SDK::IShotEntryElement> entry;
    const HRESULT hr = requests.FindShot(globalShotId, entry, nullptr);
    // A failure during a stop is not worth a warning, since the stop accounts for it.
    if (FAILED(hr) && !requests.Stopped())
        LOG_WARN(m_log, "Failed to get shot list.(0x%08X) : Id=%d Shot=%s GlobalShotID=%s", static_cast<unsigned>(hr),
                 static_cast<int>(pShot->Id()), pShot->Name(), globalShotId.c_str());
    if (hr != S_OK || entry->GetUpdated() == nullptr)
        return std::string();
    return ModelUtil::ToDateTimeOffsetString(ToModelDate(*entry->GetUpdated()), true);
}

// Answers in three ways: a failure code when the rows cannot be read or are not there, S_FALSE
// when there is nothing to complete now, and S_OK for a published, unsuspended shot with every
// clip downloaded that is not itself marked downloaded. Both pointers are reset first, so that the
// second call in UpdateShotData cannot go on with rows of the first.
HRESULT ShotCompletion::ReadCompleteShot(long long shotId, ComPtr<IProxyShotData>& shot,
                                               ComPtr<IRepositoryDataList>& clips)
{
    IProxyRepository* pRepository = m_repository.Get();
    shot.Reset();
    clips.Reset();
    HRESULT hr = pRepository->GetShot(shotId, &shot);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to get shot database. : ShotID=%lld", static_cast<unsigned>(hr), shotId);
        return hr;
    }
    if (!shot)
    {
        LOG_ERROR(m_log, "Not found shot. : ShotID=%lld", shotId);
        return MODEL_E_NOT_FOUND;
    }
    hr = pRepository->GetClips(shotId, &clips);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to get clip database. : ShotID=%lld", static_cast<unsigned>(hr), shotId);
        return hr;
    }
    if (hr == S_FALSE || !clips)
    {
        LOG_ERROR(m_log, "Not found clips. : ShotID=%lld", shotId);
        return MODEL_E_NOT_FOUND;
    }
    if (shot->SuspendFlag() || !shot->Published())
        return S_FALSE;
    // A shot without a known clip has nothing on disk: it is not complete.
    if (clips->GetCount() == 0)
        return S_FALSE;
    for (int i = 0; i < clips->GetCount(); ++i)
    {
        ComPtr<IProxyClipData> clip = ClipRows::At(clips, i);
        // One such clip is enough to hold the shot back, and a row that cannot be read as a clip
        // counts as not downloaded.
        if (!clip || clip->Status() != ClipStatus::Downloaded)
            return S_FALSE;
    }
    // S_FALSE for a shot already marked keeps a repeated call from writing the row and sending the
    // event again.
    return shot->Status() == ShotStatus::Downloaded ? S_FALSE : S_OK;
}

// Fills the same fields whether the row was found or is new, so a shot completed again, say after
// a forced request, refreshes its old row instead of adding a second.
HRESULT ShotCompletion::WriteDownloadShotRow(IProxyShotData* pShot, const std::string& uploadDate)
{
    IProxyRepository* pRepository = m_repository.Get();
    const long long shotId = pShot->Id();
    ComPtr<IProxyDownloadShotData> row;
    HRESULT hr = pRepository->GetDownloadShot(shotId, &row);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to query download shot data. : ShotID=%lld", static_cast<unsigned>(hr),
                  shotId);
        return hr;
    }
    // Taken before the creation below fills row; afterwards a new row could not be told from a
    // found one.
    const bool exists = static_cast<bool>(row);
    if (!exists)
    {
        hr = pRepository->CreateRepositoryData(RepositoryDataType::ProxyDownloadShotData, IID_IProxyDownloadShotData,
                                               reinterpret_cast<void**>(&row));
        if (FAILED(hr))
        {
            LOG_ERROR(m_log, "[0x%08X] Failed to create download shot data.", static_cast<unsigned>(hr));
            return hr;
        }
    }

    DateTimeOffset created = pShot->CreateDateAndTime();
    ComPtr<IProxyMetadata> metadata;
    DateTimeOffset parsed{};
    // The metadata's date wins over the shot's own, but only if it parses; failing to get one is
    // no error here.
    if (pRepository->GetMetadata(shotId, &metadata) == S_OK && metadata &&
        ModelUtil::ParseDateTimeOffset(metadata->CreateDate(), parsed))
        created = parsed;

    row->SetShotID(shotId);
    row->SetName(pShot->Name());
    row->SetUploadDate(uploadDate.c_str());
    row->SetCreateDateAndTime(created);
    row->SetDuration(pShot->Duration());
    row->SetEditUnitVal(pShot->EditUnitVal());
    row->SetEditUnitScale(pShot->EditUnitScale());
    row->SetGlobalClipID(pShot->GlobalClipID());
    row->SetGlobalShotID(pShot->GlobalShotID());
    row->SetCategory(pShot->Category());
    row->SetFormat(pShot->Format());
    row->SetVideoCodec(pShot->VideoCodec());
    row->SetVideoBitrate(pShot->VideoBitrate());
    row->SetFrameRateVal(pShot->FrameRateVal());
    row->SetFrameRateScale(pShot->FrameRateScale());
    row->SetFrameRatePerFrame(pShot->FrameRatePerFrame());
    row->SetDropFrameFlag(pShot->DropFrameFlag());
    row->SetWidth(pShot->Width());
    row->SetHeight(pShot->Height());
    row->SetAspectRatio(pShot->AspectRatio());
    row->SetOnScreenTimecode(pShot->OnScreenTimecode());
    row->SetAudioCodec(pShot->AudioCodec());
    row->SetAudioBitrate(pShot->AudioBitrate());
    row->SetSamplingRate(pShot->SamplingRate());
    row->SetChannels(pShot->Channels());
    // The status and the transcode fields start over, so a refreshed row keeps nothing from an
    // earlier round.
    row->SetStatus(ShotStatus::None);
    row->SetAssetPath(pShot->AssetPath());
    row->SetSuspendFlag(pShot->SuspendFlag());
    row->SetTranscodeFileName("");
    row->SetTranscodeType(0);
    row->SetTransStatus(TranscodeStatus::None);

    if (exists)
    {
        hr = pRepository->UpdateDownloadShot(shotId, row, nullptr, 0);
        if (FAILED(hr))
            LOG_ERROR(m_log, "[0x%08X] Failed to update download shot data. : ShotID=%lld", static_cast<unsigned>(hr),
                      shotId);
    }
    else
    {
        hr = pRepository->SetDownloadShot(row);
        if (FAILED(hr))
            LOG_ERROR(m_log, "[0x%08X] Failed to set download shot data. : ShotID=%lld", static_cast<unsigned>(hr),
                      shotId);
    }
    return FAILED(hr) ? hr : S_OK;
}

// Completes a shot and reports it. S_OK means the row and the status were written and the event
// was sent; S_FALSE means the shot was not ready, lacks a clip, or a stop came during the date
// lookup. A caller that already has the upload date passes it and spares the request to the
// service.
HRESULT ShotCompletion::UpdateShotData(long long shotId, std::string uploadDate, bool resume)
{
    ComPtr<IProxyShotData> shot;
    ComPtr<IRepositoryDataList> clips;
    HRESULT hr = ReadCompleteShot(shotId, shot, clips);
    if (hr != S_OK)
        return hr;
    // Every clip on disk is not yet the whole shot: a clip that its chain
    // names may never have been registered. Such a shot is held, not recorded
    // as downloaded (and then combined without the clip).
    const std::optional<std::string> missing = ClipChain::Missing(shot->GlobalClipID(), clips);
    if (missing)
    {
        if (ShotSuspension::Suspend(m_repository.Get(), shotId))
        {
            LOG_ERROR(m_log, "Shot lacks a clip; it is suspended. : Shot=%lld(%d), GlobalShotID=%s, %s", shotId,
                      ProxyDownloadManager::ShotNumberOf(shot), FeedElements::ShownId(shot->GlobalShotID()).c_str(),
                      FeedElements::ShownLack(*missing).c_str());
            m_events.NotifyDownloadStatus(shotId, ProxyDownloadManager::ShotNumberOf(shot), DownloadStatus::Canceled,
                                           resume);
        }
        return S_FALSE;
    }
    // The service is asked before the shot's rows are held. A date that the
    // stop cut off is not written: the next start completes the shot.
    if (uploadDate.empty())
    {
        uploadDate = FindUploadDate(shot, clips);
        // Checked only after a lookup, so a stop does not hold back a shot whose date was given.
        // An empty date without a stop is accepted and written as it is.
        if (m_run.IsStopRequested())
            return S_FALSE;
    }

    const DownloadedEventNotes notes(m_settings.resumeDirectory);
    {
        // A request of the shot may have come since the rows were read (a
        // forced one resets the clips): the shot is looked at again and
        // marked downloaded before another can come, so that a request is
        // either seen here or made after the completion.
        std::lock_guard<std::mutex> lock(m_shotRows);
        // Reads into the same variables, so that everything written below comes from the rows as
        // they are under the lock. If a forced request reset a clip during the date lookup, this
        // read gives S_FALSE and nothing is written.
        hr = ReadCompleteShot(shotId, shot, clips);
        if (hr != S_OK)
            return hr;
        // The DownloadShot row is written before the shot is marked
        // downloaded: a shot marked downloaded is never missing from the
        // download list.
        hr = WriteDownloadShotRow(shot, uploadDate);
        if (FAILED(hr))
            return hr;
        // Noted until the event below is sent: a run that ends in between
        // leaves it to the next start.
        notes.Add(shotId, resume);
        shot->SetStatus(ShotStatus::Downloaded);
        hr = m_repository.Get()->UpdateShot(shotId, shot, ProxyShotDataProperty::Status);
        // There is no completion to announce, so the note is taken back while the lock still keeps
        // other requests out.
        if (FAILED(hr))
            notes.Remove(shotId);
    }
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to update shot data. : ShotID=%lld", static_cast<unsigned>(hr), shotId);
        return hr;
    }
    // The lock is released by now, so neither the wait nor the event holds up code that needs the
    // shot's rows.
    std::this_thread::sleep_for(m_downloadedEventDelay);
    m_events.NotifyDownloadStatus(shotId, ProxyDownloadManager::ShotNumberOf(shot), DownloadStatus::Downloaded,
                                   resume);
    // Removed only after the event: a crash between the two can repeat the event at the next
    // start, but not lose it.
    notes.Remove(shotId);
    return S_OK;
}

// Catches up on events that UpdateShotData noted but did not get to send. A note is removed after
// its turn even without an event: a shot requested again since then is no longer marked
// downloaded, and its next completion makes a note of its own.
void ShotCompletion::SendNotedDownloadedEvents()
{
    const DownloadedEventNotes notes(m_settings.resumeDirectory);
    for (const DownloadedEventNotes::Note& note : notes.Read())
    {
        // A stop leaves the notes not yet sent to the next start.
        if (m_run.IsStopRequested())
            return;
        ComPtr<IProxyShotData> shot;
        if (m_repository.Get()->GetShot(note.shotId, &shot) == S_OK && shot &&
            shot->Status() == ShotStatus::Downloaded)
        {
            LOG_INFO(m_log, "Shot download completed by an earlier run. : ShotID=%lld", note.shotId);
            std::this_thread::sleep_for(m_downloadedEventDelay);
            m_events.NotifyDownloadStatus(note.shotId, ProxyDownloadManager::ShotNumberOf(shot),
                                           DownloadStatus::Downloaded, note.resume);
        }
        notes.Remove(note.shotId);
    }
}

// Gives each unfinished shot the status its clips bear out: Error when a clip marked downloaded
// has no file, Downloading when any bytes were received, otherwise None. With one clip downloaded
// at 500 bytes and another at 0, received is 500 and the shot becomes Downloading; with the first
// clip's file gone it becomes Error.
HRESULT ShotCompletion::UpdateImcompleteShotStatus()
{
    // Only the unfinished shots are read, not the whole table.
    IProxyRepository* pRepository = m_repository.Get();
    // Collected in full before any status changes: a Requested shot set to Downloading below would
    // otherwise turn up again in the next query.
    std::vector<ComPtr<IProxyShotData>> unfinished;
    for (ShotStatus status : {ShotStatus::Requested, ShotStatus::Downloading, ShotStatus::Combining,
                              ShotStatus::Combined, ShotStatus::Error})
    {
        ComPtr<IRepositoryDataList> shots;
        const HRESULT hr = pRepository->GetShots(status, &shots);
        if (FAILED(hr))
        {
            LOG_ERROR(m_log, "[0x%08X] Failed to get shot data.", static_cast<unsigned>(hr));
            return hr;
        }
        for (int i = 0; shots && i < shots->GetCount(); ++i)
        {
            ComPtr<IProxyShotData> shot;
            if (SUCCEEDED(ComPtr<IRepositoryData>(shots->GetAt(i)).As(IID_IProxyShotData, shot)))
                unfinished.push_back(shot);
        }
    }

    for (const ComPtr<IProxyShotData>& shot : unfinished)
    {
        const ShotStatus old = shot->Status();
        // Shots whose name does not contain the configured url are left as they are; an empty url
        // would match every name.
        if (std::string(shot->Name()).find(m_settings.url) == std::string::npos || shot->SuspendFlag() ||
            old == ShotStatus::None || old == ShotStatus::Downloaded)
            continue;
        const long long shotId = shot->Id();
        const int shotNumber = ProxyDownloadManager::ShotNumberOf(shot);

        ShotStatus status = ShotStatus::None;
        DownloadStatus event = DownloadStatus::Unknown;
        // A shot that was Downloading has its progress reset even when it falls back to None.
        bool sendReset = old == ShotStatus::Downloading;
        int clipCount = 1;
        ComPtr<IRepositoryDataList> clips;
        if (SUCCEEDED(pRepository->GetClips(shotId, &clips)) && clips)
        {
            // Kept at 1 or more, so that the reset never reports zero clips.
            clipCount = std::max(1, clips->GetCount());
            bool missing = false;
            long long received = 0;
            for (int j = 0; j < clips->GetCount() && !missing; ++j)
            {
                ComPtr<IProxyClipData> clip = ClipRows::At(clips, j);
                if (!clip)
                    continue;
                if (clip->Status() == ClipStatus::Downloaded)
                {
                    const std::string path = util::Path::combine(m_settings.downloadDirectory, clip->AssetPath());
                    // Starts as a failure, and an exception sets it back to one: a file that
                    // cannot be checked counts as missing.
                    HRESULT exists = E_FAIL;
                    try
                    {
                        exists = Trellick::Model::ServiceContainer::Instance()
                                     .GetContainer()
                                     .GetInstance<appfw::io::IFileOperation>()
                                     ->IsExistFile(path.c_str());
                    }
                    catch (const std::exception&)
                    {
                        exists = E_FAIL;
                    }
                    if (exists != S_OK)
                    {
                        missing = true;
                        continue;
                    }
                }
                // Clips not yet finished add their bytes too, so part of a single clip is enough
                // for Downloading.
                received += clip->DownloadSize();
            }
            if (missing)
            {
                status = ShotStatus::Error;
                event = DownloadStatus::Error;
                sendReset = false;
            }
            else if (received > 0)
            {
                status = ShotStatus::Downloading;
                event = DownloadStatus::Downloading;
                sendReset = true;
            }
        }

        if (sendReset)
        {
            ProxyDownloadProgress reset;
            reset.clipCount = clipCount;
            reset.downloadedClipCount = 0;
            reset.progress = -1.0f;
            reset.bytesPerSecond = 0;
            reset.remainSeconds = 0;
            m_events.NotifyDownloadProgress(shotId, shotNumber, reset);
        }
        shot->SetStatus(status);
        const HRESULT hr = pRepository->UpdateShot(shotId, shot, ProxyShotDataProperty::Status);
        if (FAILED(hr))
            LOG_WARN(m_log, "Failed to get update shot status.(0x%08X) : ShotID=%lld", static_cast<unsigned>(hr),
                     shotId);
        m_events.NotifyDownloadStatus(shotId, shotNumber, event, true);
    }
    return S_OK;
}

} // namespace Trellick::Model::Service
