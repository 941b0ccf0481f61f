#include "Controller/AppController.h"
#include "Trellick/Model/Repository/IProxyDownloadShotData.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"

using namespace Trellick;
using Trellick::Model::Repository::IProxyDownloadShotData;
using Trellick::Model::Repository::IRepositoryData;
using Trellick::Model::Repository::IRepositoryDataList;
using Trellick::Model::Repository::TranscodeStatus;

namespace {

void Raise(ShotListRequest& request, const ShotFilterSettings& filter)
{
    std::lock_guard<std::mutex> lock(request.mutex);
    request.filter = filter;
    request.isRequested = true;
}

} // namespace

void AppController::UpdateShotList(const ShotFilterSettings& filter)
{
    Raise(m_shotListRequest, filter);
}

void AppController::UpdateDownloadShotList(const ShotFilterSettings& filter)
{
    Raise(m_downloadShotListRequest, filter);
}

bool AppController::IsShotListUpdating()
{
    return m_isShotListUpdating;
}

bool AppController::IsDownloadRunning()
{
    return m_pDownloadManager &&
           m_pDownloadManager->GetStatus() == static_cast<int>(Model::Service::ServiceStatus::Running);
}

bool AppController::IsCombineRunning()
{
    return HasDownloadShot([](IProxyDownloadShotData* pShot) {
        const Model::Repository::ShotStatus status = pShot->Status();
        return status == Model::Repository::ShotStatus::Requested || status == Model::Repository::ShotStatus::Combining;
    });
}

bool AppController::IsTranscodeRunning()
{
    return HasDownloadShot([](IProxyDownloadShotData* pShot) {
        const TranscodeStatus status = pShot->TransStatus();
        return status == TranscodeStatus::Requested || status == TranscodeStatus::Transcoding;
    });
}

bool AppController::HasDownloadShot(const std::function<bool(IProxyDownloadShotData*)>& test)
{
    ComPtr<IRepositoryDataList> pList;
    if (!m_pRepository || FAILED(m_pRepository->GetDownloadShots(&pList)) || !pList)
        return false;
    for (int index = 0; index < pList->GetCount(); ++index)
    {
        IRepositoryData* pData = pList->GetAt(index);
        ComPtr<IProxyDownloadShotData> pShot;
        if (pData != nullptr &&
            SUCCEEDED(pData->QueryInterface(Model::Repository::IID_IProxyDownloadShotData, reinterpret_cast<void**>(&pShot))) &&
            test(pShot))
            return true;
    }
    return false;
}

// The service control, shot commands, metadata and file-location operations
// follow with the list work; until then they answer E_NOTIMPL.

HRESULT AppController::StartDownloadManager()
{
    return E_NOTIMPL;
}

HRESULT AppController::StopDownloadManager(int)
{
    return E_NOTIMPL;
}

HRESULT AppController::DownloadShot(int, bool)
{
    return E_NOTIMPL;
}

HRESULT AppController::SuspendShotDownload(int)
{
    return E_NOTIMPL;
}

HRESULT AppController::StartProxyCombineManager()
{
    return E_NOTIMPL;
}

HRESULT AppController::StopProxyCombineManager(int)
{
    return E_NOTIMPL;
}

HRESULT AppController::CombineShot(long long, bool)
{
    return E_NOTIMPL;
}

HRESULT AppController::StartProxyTranscodeManager()
{
    return E_NOTIMPL;
}

HRESULT AppController::StopProxyTranscodeManager(int)
{
    return E_NOTIMPL;
}

HRESULT AppController::TranscodeShot(long long, TranscodeType)
{
    return E_NOTIMPL;
}

HRESULT AppController::DeleteShotData(const Model::DateTimeOffset*, const Model::DateTimeOffset*)
{
    return E_NOTIMPL;
}

HRESULT AppController::DeleteDownloadedShotData(std::vector<ShotInfo>)
{
    return E_NOTIMPL;
}

HRESULT AppController::DeleteWorkDirectory()
{
    return E_NOTIMPL;
}

HRESULT AppController::UpdateShotMetadata(int, const ShotMetadataUpdateInfo&)
{
    return E_NOTIMPL;
}

HRESULT AppController::GetShotMetadata(int, ShotMetadata&)
{
    return E_NOTIMPL;
}

HRESULT AppController::GetDownloadedClipFiles(int, std::vector<std::string>&)
{
    return E_NOTIMPL;
}

HRESULT AppController::GetDownloadedDirPath(int, std::string&)
{
    return E_NOTIMPL;
}

HRESULT AppController::GetCombinedDirPath(int, std::string&)
{
    return E_NOTIMPL;
}

HRESULT AppController::GetCombinedShotPath(int, std::string&)
{
    return E_NOTIMPL;
}

HRESULT AppController::GetTranscodedDirPath(int, std::string&)
{
    return E_NOTIMPL;
}

HRESULT AppController::GetTranscodedShotPath(int, std::string&)
{
    return E_NOTIMPL;
}

HRESULT AppController::GetLogFolder(std::string&)
{
    return E_NOTIMPL;
}
