#include "Controller/AppController.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Service/ServiceStatus.h"
#include "Trellick/SDK/IRequestCanceller.h"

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

    HRESULT hr = m_localData.OpenDatabase();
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

bool AppController::Stop(int timeoutMs)
{
    // Every thread is told to stop before any is waited for, and then the
    // requests to the service under way end: the close waits for none of
    // them. A request begun meanwhile ends at the next call. A service that
    // the control loop's last pass starts again is stopped below.
    Model::Service::IService* const services[] = {m_pDownloadManager, m_pCombineManager, m_pTranscodeManager,
                                                  m_pUpdateMonitor, m_pThumbnailDownloadManager};
    m_loop.Cancel();
    for (Model::Service::IService* pService : services)
    {
        if (pService != nullptr && pService->GetStatus() != static_cast<int>(Model::Service::ServiceStatus::Stopped))
            pService->Stop(0);
    }
    ComPtr<SDK::IRequestCanceller> pCanceller;
    if (m_pWebService &&
        SUCCEEDED(m_pWebService->QueryInterface(SDK::IID_IRequestCanceller, reinterpret_cast<void**>(&pCanceller))))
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

    if (m_pRepository)
        m_pRepository->Close();
    m_localData.RemoveWhenRequested();
    return true;
}

HRESULT AppController::RequestDeleteDataFilesWhenStop()
{
    if (!m_downloadState.IsStopped())
        return MODEL_E_INVALID_STATE;
    m_localData.RequestRemovalAtStop();
    return S_OK;
}
