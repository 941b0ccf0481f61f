/*
 * Passes status, progress and failures to the listener, if one is set, directly on the calling
 * thread, so a listener that blocks holds up the caller. Failures take two paths:
 * NotifyClipFailure ties a result to one shot and drops those that IsShotReason does not accept,
 * while NotifyDownloadError names no shot and holds back repeated network failures until BeginRun
 * resets the flag.
 */
#include "Service/Download/DownloadEvents.h"

#include "Service/Download/ServiceOutage.h"
#include "Trellick/Model/ModelResult.h"

namespace Trellick::Model::Service {

// Both arguments are kept as references, so they must outlive this object; a later change of the
// settings shows in the log lines.
DownloadEvents::DownloadEvents(const ProxyDownloadSettings& settings, appfw::logging::LoggerHelper& log)
    : m_settings(settings), m_log(log)
{
}

const char* DownloadEvents::ToDownloadStatusString(DownloadStatus status)
{
    switch (status)
    {
    case DownloadStatus::Unknown: return "Unknown";
    case DownloadStatus::Requesting: return "Requesting";
    case DownloadStatus::Requested: return "Requested";
    case DownloadStatus::Downloading: return "Downloading";
    case DownloadStatus::Downloaded: return "Downloaded";
    case DownloadStatus::Canceled: return "Canceled";
    case DownloadStatus::Error: return "Error";
    }
    // Reached by a value outside the enumerators above; the empty string keeps the %s of the log
    // line valid.
    return "";
}

void DownloadEvents::NotifyDownloadStatus(long long shotId, int shotNumber, DownloadStatus status, bool resume)
{
    if (m_pListener != nullptr)
        m_pListener->OnShotDownloadStatusChanged(shotId, shotNumber, status, resume);
    LOG_INFO(m_log, "Shot download status updated. : ShotNumber=%d, Status=%s", shotNumber,
             ToDownloadStatusString(status));
}

void DownloadEvents::NotifyDownloadProgress(long long shotId, int shotNumber, const ProxyDownloadProgress& progress)
{
    if (m_pListener != nullptr)
        m_pListener->OnShotDownloadProgressUpdated(shotId, shotNumber, progress);
    LOG_TRACE(m_log,
              "Shot download progress updated. : ShotNumber=%d, Clip=%d/%d, Progress=%.2f, Speed(bytes/sec)=%lld, "
              "RemainTime=%d",
              shotNumber, progress.downloadedClipCount, progress.clipCount, static_cast<double>(progress.progress),
              progress.bytesPerSecond, progress.remainSeconds);
}

bool DownloadEvents::IsShotReason(HRESULT result)
{
    return result == MODEL_E_PAGE_IN_PLACE_OF_VIDEO;
}

void DownloadEvents::NotifyClipFailure(long long shotId, int shotNumber, HRESULT result)
{
    // The clip's other failures end here, with neither a log line nor an event from this class.
    if (!IsShotReason(result))
        return;
    LOG_WARN(m_log, "Shot download fails for a reason the user sees.(0x%08X) : ShotNumber=%d",
             static_cast<unsigned>(result), shotNumber);
    if (m_pListener != nullptr)
        m_pListener->OnShotDownloadReason(shotId, shotNumber, result);
}

void DownloadEvents::NotifyDownloadError(HRESULT hr)
{
    if (hr == MODEL_E_STORAGE_LESS)
        LOG_WARN(m_log, "Insufficient drive space.");
    else if (hr == MODEL_E_NO_SAVE_DIRECTORY)
        LOG_WARN(m_log, "Download directory is None. : Directory=%s", m_settings.downloadDirectory.c_str());
    else if (hr == MODEL_E_INVALID_DIRECTORY)
        LOG_WARN(m_log, "Download directory cannot be written. : Directory=%s", m_settings.downloadDirectory.c_str());
    // The order matters: exchange runs for network failures alone, so another error leaves the
    // flag as it was. It reads and sets the flag in one step, so of two threads that report at
    // once just one sees false and goes on to the listener.
    if (ServiceOutage::IsNetworkFailure(hr) && m_networkFailureTold.exchange(true))
        return;
    if (m_pListener != nullptr)
        m_pListener->OnDownloadError(hr);
}

} // namespace Trellick::Model::Service
