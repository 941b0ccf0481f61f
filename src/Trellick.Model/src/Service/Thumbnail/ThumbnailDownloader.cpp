/*
 * Downloads one thumbnail on a thread of its own and leaves it under its final name only when
 * complete. The manager sets a target, starts the task, waits for it to finish and reads the
 * result, then reuses the same object for another target. Starting makes sure the directory exists
 * and resets the result; the run downloads to a temporary name, renames the file and records the
 * outcome. That outcome is S_OK for a whole file, S_FALSE for a cancelled or incomplete one, and
 * an error code otherwise.
 */
#include "Service/Thumbnail/ThumbnailDownloader.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>

#include "Service/Thumbnail/ThumbnailDownloadManager.h"
#include "ServiceContainer.h"
#include "Trellick/SDK/IFileDownloader.h"
#include "appfw/ErrorInfoHelper.h"
#include "comptr.h"

namespace Trellick::Model::Service {

namespace {

// Also roughly the longest time a stop request goes unnoticed during a transfer.
constexpr int kPollMs = 100;
constexpr int kDownloadTimeoutMs = 10000;

// Removes exactly the file at path when it is a regular file (a link is not followed).
void RemoveFile(const std::string& path)
{
    // With error_code a missing file or a failed removal passes quietly, as this is only cleanup.
    std::error_code error;
    const std::filesystem::path file = std::filesystem::u8path(path);
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error)))
        std::filesystem::remove(file, error);
}

// Suspended counts as still under way, so the wait goes on instead of taking a pause for the end.
bool IsTransferring(Trellick::SDK::FileDownloadStatus status)
{
    return status == Trellick::SDK::FileDownloadStatus::Downloading ||
           status == Trellick::SDK::FileDownloadStatus::Received ||
           status == Trellick::SDK::FileDownloadStatus::Suspended;
}

} // namespace

// Takes the web service the manager holds at this moment and keeps a reference to it; one set
// later is not picked up.
ThumbnailDownloader::ThumbnailDownloader(ThumbnailDownloadManager& manager, const char* name)
    : AsyncTaskBase(name != nullptr ? name : "ThumbnailDownloader"), m_manager(manager),
      m_pWebService(manager.WebService())
{
    if (m_pWebService != nullptr)
        m_pWebService->AddRef();
}

ThumbnailDownloader::~ThumbnailDownloader()
{
    // The thread uses both pointers released below, so it must have ended first.
    Stop(-1);
    if (m_pWebService != nullptr)
        m_pWebService->Release();
    if (m_pLogManager != nullptr)
        m_pLogManager->Release();
}

void ThumbnailDownloader::OnSetLogManager(appfw::logging::ILogManager* pManager)
{
    // The new manager is referenced before the old one is released, so setting the same one again
    // cannot destroy it in between.
    if (pManager != nullptr)
        pManager->AddRef();
    if (m_pLogManager != nullptr)
        m_pLogManager->Release();
    m_pLogManager = pManager;
}

// The target must be set before the start, since the result is filled from it here. A failure to
// get the directory fails the start, and no download is tried.
HRESULT ThumbnailDownloader::OnStart()
{
    const std::string& directory = m_manager.Settings().thumbnailDirectory;
    HRESULT hr = S_OK;
    try
    {
        const auto pFiles =
            Trellick::Model::ServiceContainer::Instance().GetContainer().GetInstance<appfw::io::IFileOperation>();
        // Compared with S_OK because a "no" may come as another success code; any other answer
        // leads to an attempt to create the directory.
        if (pFiles->IsExistDirectory(directory.c_str()) != S_OK)
            hr = pFiles->CreateDirectory(directory.c_str());
    }
    catch (const std::exception&)
    {
        hr = E_FAIL;
    }
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to create thumbnail download directory. : Path=%s",
                  static_cast<unsigned>(hr), directory.c_str());
        return hr;
    }
    // Clears what the previous target left; OnRun later replaces only the result code, while the
    // shot number and path stay for the manager to report.
    m_result = DownloadResult{S_OK, m_target.shotNumber, m_target.filePath};
    return S_OK;
}

HRESULT ThumbnailDownloader::OnStop() { return S_OK; }

HRESULT ThumbnailDownloader::OnRun()
{
    LOG_INFO(m_log, "Start thumbnail download. : ShotNumber=%d", m_target.shotNumber);
    // The file comes under a name of its own and takes the thumbnail's name
    // only when it is whole: whoever looks at the thumbnail (the application
    // removes an empty one and asks for it again) never meets it half written.
    const std::string partPath = m_target.filePath + ".part";
    // For 12.jpg the data goes to 12.jpg.part in the same directory, so the rename below stays
    // within one file system.
    HRESULT hr = DownloadFile(m_target.url, partPath);
    if (hr == S_OK)
    {
        std::error_code error;
        // The rename replaces a thumbnail already there, which stays untouched until this point.
        std::filesystem::rename(std::filesystem::u8path(partPath), std::filesystem::u8path(m_target.filePath), error);
        if (error)
        {
            hr = E_FAIL;
            LOG_ERROR(m_log, "Failed to name the downloaded thumbnail.(%s) : FileName=%s", error.message().c_str(),
                      m_target.filePath.c_str());
        }
    }
    // Stored before returning, as the manager reads it once the task is finished.
    m_result.result = hr;
    if (FAILED(hr))
        LOG_ERROR(m_log, "[0x%08X] Failed to download thumbnail. : ShotNumber=%d", static_cast<unsigned>(hr),
                  m_target.shotNumber);
    else if (hr == S_FALSE)
        LOG_INFO(m_log, "Cancel to thumbnail download : ShotNumber=%d", m_target.shotNumber);
    else
        LOG_INFO(m_log, "Finish to thumbnail download : ShotNumber=%d", m_target.shotNumber);
    // Covers cancelling, a failed download and a failed rename; after success the temporary name
    // no longer exists.
    if (hr != S_OK)
        RemoveFile(partPath);
    return hr;
}

// Starts the transfer and polls it until it ends or a stop is requested. It may leave a partial
// file behind, which OnRun removes.
HRESULT ThumbnailDownloader::DownloadFile(const std::string& url, const std::string& filePath)
{
    if (m_pWebService == nullptr)
        return E_POINTER;
    ComPtr<Trellick::SDK::IFileDownloader> pDownloader;
    HRESULT hr = m_pWebService->CreateFileDownloader(&pDownloader);
    if (FAILED(hr) || !pDownloader)
    {
        // A success code without an object becomes E_POINTER, so the caller never takes it for a
        // finished download.
        hr = FAILED(hr) ? hr : E_POINTER;
        LOG_ERROR(m_log, "[0x%08X] Failed to start download. : FileName=%s, URL=%s", static_cast<unsigned>(hr),
                  filePath.c_str(), url.c_str());
        return hr;
    }
    pDownloader->SetLogManager(m_pLogManager);

    hr = pDownloader->StartDownload(url.c_str(), true, filePath.c_str(), true, 0, kDownloadTimeoutMs);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to start download. : FileName=%s, URL=%s", static_cast<unsigned>(hr),
                  filePath.c_str(), url.c_str());
        return hr;
    }

    Trellick::SDK::FileDownloadStatus status = pDownloader->GetDownloadStatus();
    // On a stop request, status keeps its last transferring value, which leads to S_FALSE below.
    while (!IsStopRequested() && IsTransferring(status))
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        status = pDownloader->GetDownloadStatus();
    }

    // Checked before the cancel case, so a download that has already failed is reported as an
    // error even when a stop was requested.
    if (status == Trellick::SDK::FileDownloadStatus::Failed)
    {
        ComPtr<appfw::IErrorInfo> pError;
        std::string text;
        if (SUCCEEDED(pDownloader->GetDownloadError(&pError)) && pError)
        {
            // Reading the reason may throw; the failure must still be logged and returned, so the
            // exception ends here.
            try
            {
                text = appfw::ErrorInfoHelper::GetError(pError.Get());
            }
            catch (const std::exception&)
            {
                // the line below then goes without the reason
            }
        }
        LOG_ERROR(m_log, "Download error.(%s) : FileName=%s, URL=%s", text.c_str(), filePath.c_str(), url.c_str());
        pDownloader->StopDownload();
        return E_FAIL;
    }

    pDownloader->StopDownload();
    // A completed status with 1500 of 2000 bytes still gives S_FALSE, and the partial file is not
    // renamed.
    const Trellick::SDK::FileDownloadProgress progress = pDownloader->GetDownloadProgress();
    // Only a download that the downloader saw through to its end counts as
    // complete: a stop before the first answer has received nothing of nothing.
    if (status != Trellick::SDK::FileDownloadStatus::Completed || progress.receivedBytes < progress.totalBytes)
        return S_FALSE;
    return S_OK;
}

} // namespace Trellick::Model::Service
