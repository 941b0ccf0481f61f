#include "Controller/AppController.h"
#include "Controller/Files/DataRemovalGuard.h"
#include "Path.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Service/ServiceStatus.h"

using namespace Trellick;

HRESULT AppController::Start(const AppControllerSettings& settings)
{
    if (settings.DataDirectory.empty() || settings.ThumbnailDirectory.empty() || settings.TempDirectory.empty())
        return E_INVALIDARG;
    m_controllerSettings = settings;

    const std::string downloadDirectory = m_appSettings.Get().DownloadDirectoryPath;
    if (!downloadDirectory.empty())
    {
        const HRESULT hr = m_pFileOperation->CreateDirectory(downloadDirectory.c_str());
        if (FAILED(hr))
            LOG_ERROR(m_logger, "Failed to create download directory.(0x%08X) : Path=%s", static_cast<unsigned>(hr),
                      downloadDirectory.c_str());
    }

    HRESULT hr = InitializeRepository();
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "Failed to initialize repository.(0x%08X)", static_cast<unsigned>(hr));
        return hr;
    }
    if (!m_pViewController->Initialize())
    {
        LOG_ERROR(m_logger, "Failed to initialize view controller.(0x%08X)", static_cast<unsigned>(E_FAIL));
        return E_FAIL;
    }

    ShotFilterSettings filter;
    filter.Page = 1;
    filter.SortItem = ShotSortItem::UploadDate;
    filter.SortOrder = ShotSortOrder::Descending;
    UpdateShotList(filter);
    UpdateDownloadShotList(filter);

    m_pViewController->SetDriveStoragePath(downloadDirectory);
    m_loop.Start();
    return S_OK;
}

HRESULT AppController::InitializeRepository()
{
    const std::string path = GetDatabasePath();
    const HRESULT hr = m_pRepository->Open(nullptr, path.c_str(), nullptr, nullptr);
    if (FAILED(hr))
        LOG_ERROR(m_logger, "Failed to open database.(0x%08X) : File=%s", static_cast<unsigned>(hr), path.c_str());
    return hr;
}

std::string AppController::GetDatabasePath() const
{
    return util::Path::combine(m_controllerSettings.DataDirectory, "ProxyDB.sqlite");
}

bool AppController::Stop(int timeoutMs)
{
    // Every thread is told to stop before any is waited for: each may wait for
    // a request of its own, and the close then waits for the longest of them
    // instead of their sum. A service that the control loop's last pass starts
    // again is stopped below.
    Model::Service::IService* const services[] = {m_pDownloadManager, m_pCombineManager,
                                                  m_pTranscodeManager, m_pUpdateMonitor,
                                                  m_pThumbnailDownloadManager};
    m_loop.Cancel();
    for (Model::Service::IService* pService : services)
    {
        if (pService != nullptr && pService->GetStatus() != static_cast<int>(Model::Service::ServiceStatus::Stopped))
            pService->Stop(0);
    }
    if (!m_loop.Wait(timeoutMs))
        return false;

    // The first service still stopping ends this call; the next call asks the
    // earlier ones again, which answer at once.
    for (Model::Service::IService* pService : services)
    {
        if (pService != nullptr && pService->Stop(timeoutMs) == MODEL_E_TIMEOUT)
            return false;
    }

    if (m_pRepository)
        m_pRepository->Close();
    if (m_isDeleteDataFilesWhenStop)
    {
        DeleteRepository();
        DeleteDataDirectory(m_appSettings.Get().DownloadDirectoryPath,
                            "Failed to delete download directory.(0x%08X) : Path=%s");
        DeleteDataDirectory(m_controllerSettings.ThumbnailDirectory,
                            "Failed to delete thumbnail directory.(0x%08X) : Path=%s");
        DeleteDataDirectory(m_controllerSettings.TempDirectory,
                            "Failed to delete work directory.(0x%08X) : Path=%s");
        m_isDeleteDataFilesWhenStop = false;
    }
    return true;
}

HRESULT AppController::RequestDeleteDataFilesWhenStop()
{
    if (!m_downloadState.IsStopped())
        return MODEL_E_INVALID_STATE;
    m_isDeleteDataFilesWhenStop = true;
    return S_OK;
}

void AppController::DeleteRepository()
{
    m_pRepository->Close();
    const std::string path = GetDatabasePath();
    if (m_pFileOperation->IsExistFile(path.c_str()) != S_OK)
        return;
    const HRESULT hr = m_pFileOperation->DeleteFile(path.c_str());
    if (FAILED(hr))
        LOG_WARN(m_logger, "Failed to delete database file.(0x%08X) : File=%s", static_cast<unsigned>(hr),
                 path.c_str());
}

void AppController::DeleteDataDirectory(const std::string& path, const char* failureFormat)
{
    // A directory setting may point at the user's own folders: those are never removed.
    std::string reason;
    const std::vector<std::string> kept = {m_controllerSettings.DataDirectory,
                                           DataRemovalGuard::ApplicationDirectory()};
    if (!DataRemovalGuard::IsRemovable(path, kept, reason))
    {
        LOG_WARN(m_logger, "Refused to delete directory (%s). : Path=%s", reason.c_str(), path.c_str());
        return;
    }
    if (m_pFileOperation->IsExistDirectory(path.c_str()) != S_OK)
        return;
    const HRESULT hr = m_pFileOperation->RemoveDirectory(path.c_str());
    if (FAILED(hr))
        LOG_WARN(m_logger, failureFormat, static_cast<unsigned>(hr), path.c_str());
}
