#include "Controller/AppController.h"
#include "Controller/Files/DataRemovalGuard.h"
#include "Path.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Service/ServiceStatus.h"
#include "Trellick/SDK/IRequestCanceller.h"

using namespace Trellick;

HRESULT AppController::Start(const AppControllerSettings& settings)
{
    if (settings.DataDirectory.empty() || settings.ThumbnailDirectory.empty() || settings.TempDirectory.empty())
        return E_INVALIDARG;
    m_context.controllerSettings = settings;

    const std::string downloadDirectory = m_context.App().DownloadDirectoryPath;
    if (!downloadDirectory.empty())
    {
        const HRESULT hr = m_context.pFileOperation->CreateDirectory(downloadDirectory.c_str());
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
    if (!m_context.pViewController->Initialize())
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

    m_context.pViewController->SetDriveStoragePath(downloadDirectory);
    m_loop.Start();
    return S_OK;
}

HRESULT AppController::InitializeRepository()
{
    const std::string path = GetDatabasePath();
    const HRESULT hr = m_context.pRepository->Open(nullptr, path.c_str(), nullptr, nullptr);
    if (FAILED(hr))
        LOG_ERROR(m_logger, "Failed to open database.(0x%08X) : File=%s", static_cast<unsigned>(hr), path.c_str());
    return hr;
}

std::string AppController::GetDatabasePath() const
{
    return util::Path::combine(m_context.controllerSettings.DataDirectory, "ProxyDB.sqlite");
}

bool AppController::Stop(int timeoutMs)
{
    // Every thread is told to stop before any is waited for, and then the
    // requests to the service under way end: the close waits for none of
    // them. A request begun meanwhile ends at the next call. A service that
    // the control loop's last pass starts again is stopped below.
    Model::Service::IService* const services[] = {m_context.pDownloadManager, m_context.pCombineManager,
                                                  m_context.pTranscodeManager, m_context.pUpdateMonitor,
                                                  m_context.pThumbnailDownloadManager};
    m_loop.Cancel();
    for (Model::Service::IService* pService : services)
    {
        if (pService != nullptr && pService->GetStatus() != static_cast<int>(Model::Service::ServiceStatus::Stopped))
            pService->Stop(0);
    }
    ComPtr<SDK::IRequestCanceller> pCanceller;
    if (m_context.pWebService &&
        SUCCEEDED(m_context.pWebService->QueryInterface(SDK::IID_IRequestCanceller,
                                                        reinterpret_cast<void**>(&pCanceller))))
        pCanceller->CancelRequests();
    if (!m_loop.Wait(timeoutMs))
        return false;

    // The first service still stopping ends this call; the next call asks the
    // earlier ones again, which answer at once.
    for (Model::Service::IService* pService : services)
    {
        if (pService != nullptr && pService->Stop(timeoutMs) == MODEL_E_TIMEOUT)
            return false;
    }

    if (m_context.pRepository)
        m_context.pRepository->Close();
    if (m_isDeleteDataFilesWhenStop)
    {
        DeleteRepository();
        DeleteDataDirectory(m_context.App().DownloadDirectoryPath,
                            "Failed to delete download directory.(0x%08X) : Path=%s");
        DeleteDataDirectory(m_context.controllerSettings.ThumbnailDirectory,
                            "Failed to delete thumbnail directory.(0x%08X) : Path=%s");
        DeleteDataDirectory(m_context.controllerSettings.TempDirectory,
                            "Failed to delete work directory.(0x%08X) : Path=%s");
        m_isDeleteDataFilesWhenStop = false;
    }
    return true;
}

HRESULT AppController::RequestDeleteDataFilesWhenStop()
{
    if (!m_context.IsDownloadManagerStopped())
        return MODEL_E_INVALID_STATE;
    m_isDeleteDataFilesWhenStop = true;
    return S_OK;
}

void AppController::DeleteRepository()
{
    m_context.pRepository->Close();
    const std::string path = GetDatabasePath();
    if (m_context.pFileOperation->IsExistFile(path.c_str()) != S_OK)
        return;
    const HRESULT hr = m_context.pFileOperation->DeleteFile(path.c_str());
    if (FAILED(hr))
        LOG_WARN(m_logger, "Failed to delete database file.(0x%08X) : File=%s", static_cast<unsigned>(hr),
                 path.c_str());
}

void AppController::DeleteDataDirectory(const std::string& path, const char* failureFormat)
{
    // A directory setting may point at the user's own folders: those are never removed.
    std::string reason;
    const std::vector<std::string> kept = {m_context.controllerSettings.DataDirectory,
                                           DataRemovalGuard::ApplicationDirectory()};
    if (!DataRemovalGuard::IsRemovable(path, kept, reason))
    {
        LOG_WARN(m_logger, "Refused to delete directory (%s). : Path=%s", reason.c_str(), path.c_str());
        return;
    }
    if (m_context.pFileOperation->IsExistDirectory(path.c_str()) != S_OK)
        return;
    const HRESULT hr = m_context.pFileOperation->RemoveDirectory(path.c_str());
    if (FAILED(hr))
        LOG_WARN(m_logger, failureFormat, static_cast<unsigned>(hr), path.c_str());
}
