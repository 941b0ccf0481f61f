/*
 * Receives the callbacks of the download, combine and transcode services and turns them into view
 * updates. Service states are mapped to the one status type that the list shows, and download
 * states pass through a gate shared with the status reset. The callbacks also chain the work: a
 * finished download can start a combine or a transcode, and a finished combine can start the
 * transcode, depending on the settings. Row details are looked up in the repository by shot ID
 * when the callback runs.
 */
#include <QCoreApplication>
#include <QThread>

#include "Controller/AppController.h"
#include "Trellick/Model/ModelResult.h"

using namespace Trellick;
using namespace Trellick::Model;
using Trellick::Model::Repository::IProxyDownloadShotData;

// Each callback runs on the thread of the service that raised it; the view
// calls block until the GUI thread has run them, so no lock of the controller
// is held across them.

namespace {

ShotStatus FromDownloadStatus(Service::DownloadStatus status)
{
    // Requesting and Requested look the same in the list, and a canceled download shows as
    // Suspended. A state not named here, Unknown among them, falls to None.
    switch (status)
    {
    case Service::DownloadStatus::Requesting:
    case Service::DownloadStatus::Requested: return ShotStatus::Requested;
    case Service::DownloadStatus::Downloading: return ShotStatus::Downloading;
    case Service::DownloadStatus::Downloaded: return ShotStatus::Downloaded;
    case Service::DownloadStatus::Canceled: return ShotStatus::Suspended;
    case Service::DownloadStatus::Error: return ShotStatus::Error;
    default: return ShotStatus::None;
    }
}

ShotStatus FromCombineStatus(Service::CombineStatus status)
{
    switch (status)
    {
    case Service::CombineStatus::Requesting:
    case Service::CombineStatus::Requested: return ShotStatus::Requested;
    case Service::CombineStatus::Combining: return ShotStatus::Combining;
    case Service::CombineStatus::Combined: return ShotStatus::Combined;
    case Service::CombineStatus::Canceled: return ShotStatus::Suspended;
    case Service::CombineStatus::Error: return ShotStatus::Error;
    default: return ShotStatus::None;
    }
}

// The download manager reports on its own threads, and on the GUI thread
// while that thread gives it a command.
void ShowDownloadStatus(StatusResetGate& gate, IViewController* pViewController, int shotNumber, ShotStatus status)
{
    const QCoreApplication* pApplication = QCoreApplication::instance();
    // The gate needs to know whether the caller is the GUI thread, since the same callback can
    // arrive on either kind. Without an application object the answer is false.
    const bool onGuiThread = pApplication != nullptr && QThread::currentThread() == pApplication->thread();
    // The lambda holds the view pointer by value, so it does not depend on this function's
    // parameters. The gate passes in the number and status to show, and the view is reached
    // through it rather than called directly from here.
    gate.ShowDownloadStatus(shotNumber, status, onGuiThread, [pViewController](int number, ShotStatus shown) {
        pViewController->SetShotStatus(number, shown);
    });
}

ShotStatus FromTranscodeStatus(Repository::TranscodeStatus status)
{
    switch (status)
    {
    case Repository::TranscodeStatus::Requested: return ShotStatus::TranscodeRequested;
    case Repository::TranscodeStatus::Transcoding: return ShotStatus::Transcoding;
    case Repository::TranscodeStatus::Transcoded: return ShotStatus::Transcoded;
    default: return ShotStatus::None;
    }
}

} // namespace

void AppController::OnShotDownloadStatusChanged(long long shotId, int shotNumber, Service::DownloadStatus status,
                                                bool resume)
{
    // A running download manager gives up a request for a shot that its service
    // does not list with no status for the shot it never registered (ID -1),
    // followed by MODEL_E_NOT_FOUND, which names no shot: the row shows the
    // failure. Without a running manager the same status shows None.
    if (shotId < 0 && status == Service::DownloadStatus::Unknown && m_downloadState.IsRunning())
    {
        LOG_ERROR(m_logger,
                  "[0x%08X] Shot download request dropped: not found shot on Zephrant server. : ShotNumber=%d",
                  static_cast<unsigned>(MODEL_E_NOT_FOUND), shotNumber);
        ShowDownloadStatus(m_statusResetGate, m_pViewController, shotNumber, ShotStatus::Error);
        return;
    }
    ShowDownloadStatus(m_statusResetGate, m_pViewController, shotNumber, FromDownloadStatus(status));
    // The rest is for a finished download. The status has already been shown, so the reasons
    // gathered for this shot can go and the row can join the downloaded list.
    if (status != Service::DownloadStatus::Downloaded)
        return;
    m_downloadReasons.Clear(shotNumber);

    ComPtr<IProxyDownloadShotData> pRow;
    // A row that cannot be found just means that no entry is added; the automatic combine or
    // transcode below is still requested, because it needs the ID alone.
    if (m_pRepository->GetDownloadShot(shotId, &pRow) == S_OK && pRow)
    {
        ShotInfo shot{};
        m_downloadedList.GetShotInfo(pRow, shot);
        m_pViewController->AddDownloadShot(shot);
    }
    // With both on, the transcode follows the combine.
    const AppSettings settings = m_appSettings.Get();
    // The false for skipAutoTranscode lets OnShotCombineStatusChanged start the transcode once the
    // file is combined. Starting both here would ask for the transcode before the combine is done.
    // The results are not used, as both methods log their own failures.
    if (settings.IsAutoCombine)
        CombineShot(shotId, false);
    else if (settings.IsAutoTranscode)
        TranscodeShot(shotId, settings.TranscodeType);
    // A resumed download does not ask for the whole list again; its entry comes from
    // AddDownloadShot alone.
    if (!resume)
        m_loop.RequestDownloadedListAgain();
}

void AppController::OnShotDownloadProgressUpdated(long long, int shotNumber,
                                                  const Service::ProxyDownloadProgress& progress)
{
    m_pViewController->SetShotDownloadProgress(shotNumber, progress.clipCount, progress.downloadedClipCount,
                                                       progress.progress, static_cast<int>(progress.bytesPerSecond),
                                                       progress.remainSeconds);
    // Set again with each progress report, with the directory read from the current settings, so a
    // changed download directory is picked up during a download.
    m_pViewController->SetDriveStoragePath(m_appSettings.Get().DownloadDirectoryPath);
    m_downloadReasons.Progress(shotNumber, progress.downloadedClipCount, progress.progress);
}

void AppController::OnDownloadError(int hr)
{
    m_pViewController->SetPopupMessage(hr);
}

void AppController::OnShotDownloadReason(long long, int shotNumber, int reason)
{
    m_downloadReasons.Raise(shotNumber, reason);
}

HRESULT AppController::OnShotCombineStatusChanged(long long shotId, Service::CombineStatus status,
                                                  bool skipAutoTranscode)
{
    const AppSettings settings = m_appSettings.Get();
    // A finished combine has written a new file to the download drive, so the storage display is
    // pointed at that directory again, even when the row lookup below fails.
    if (status == Service::CombineStatus::Combined)
        m_pViewController->SetDriveStoragePath(settings.DownloadDirectoryPath);
    ComPtr<IProxyDownloadShotData> pRow;
    // Without a row there is no entry to update, and no transcode is started. The service still
    // gets S_OK: a missing row is not reported as a failure of the callback.
    if (m_pRepository->GetDownloadShot(shotId, &pRow) != S_OK || !pRow)
        return S_OK;
    const bool combined = status == Service::CombineStatus::Combined;
    m_pViewController->SetDownloadShotStatus(shotId, FromCombineStatus(status), combined,
                                                     m_files.IsTranscodedFileExisting(pRow));
    // The transcode waits for the Combined state and is held back by the flag that came with the
    // combine request. Being told of Requested or Combining starts nothing.
    if (combined && settings.IsAutoTranscode && !skipAutoTranscode)
        TranscodeShot(shotId, settings.TranscodeType);
    return S_OK;
}

HRESULT AppController::OnShotCombineStatusError(long long shotId)
{
    m_pViewController->SetDownloadShotStatus(shotId, ShotStatus::Error, false, false);
    return S_OK;
}

HRESULT AppController::OnShotCombineProgressUpdated(long long, float)
{
    return S_OK;
}

HRESULT AppController::OnShotCombineError(int hr, const char* toolMessage)
{
    // A message from the tool is shown together with the code; null or empty text falls back to
    // the popup that has the code alone.
    if (toolMessage != nullptr && *toolMessage != '\0')
        m_pViewController->SetToolFailureMessage(hr, toolMessage);
    else
        m_pViewController->SetPopupMessage(hr);
    return S_OK;
}

void AppController::OnTranscodeStateChanged(long long shotId, Repository::TranscodeStatus status)
{
    const std::string downloadDirectory = m_appSettings.Get().DownloadDirectoryPath;
    if (status == Repository::TranscodeStatus::Transcoded)
        m_pViewController->SetDriveStoragePath(downloadDirectory);
    ComPtr<IProxyDownloadShotData> pRow;
    if (m_pRepository->GetDownloadShot(shotId, &pRow) != S_OK || !pRow)
        return;
    // The two flags come from different sources: the combined one from a check of the file on
    // disk, the transcoded one from the state just reported. For Transcoding the second is
    // therefore false, even if an older transcoded file exists.
    m_pViewController->SetDownloadShotStatus(shotId, FromTranscodeStatus(status),
                                                     m_files.IsCombinedFileExisting(pRow, downloadDirectory),
                                                     status == Repository::TranscodeStatus::Transcoded);
}

void AppController::OnTranscodeStateError(long long shotId)
{
    m_pViewController->SetDownloadShotStatus(shotId, ShotStatus::Error, false, false);
}

void AppController::OnTranscodeCompleted(long long, int) {}

void AppController::OnTranscodeError(int hr)
{
    m_pViewController->SetPopupMessage(hr);
}

void AppController::OnUpdateShot(int shotNumber, bool published)
{
    m_pViewController->SetShotPublished(shotNumber, published);
    // Follows the published flag, so a changed shot also sets the view's refresh state, whether it
    // was published or withdrawn.
    m_pViewController->SetRefreshState(true);
}

void AppController::OnThumbnailDownloadCompleted(int shotNumber, const char* filePath)
{
    m_pViewController->UpdateShotThumbnail(shotNumber, filePath);
}
