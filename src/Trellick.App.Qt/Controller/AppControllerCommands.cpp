/*
 * Passes shot commands on to the refresh loop, the repository and the download, combine and
 * transcode managers. Starting one of those three jobs first starts the manager concerned and then
 * gives it the request; S_OK means that the manager did not refuse, and later states arrive
 * through the status callbacks. Deletions are refused with MODEL_E_INVALID_STATE unless the
 * download state is stopped, and those that remove repository rows then ask the loop for a fresh
 * downloaded list. The checks for a running combine or transcode read the states stored in the
 * rows, not the managers.
 */
#include <functional>

#include "Controller/AppController.h"
#include "Controller/Records/RepositoryRecords.h"
#include "Controller/TranscodeFormat.h"
#include "Trellick/Model/ModelResult.h"

using namespace Trellick;
using Trellick::Model::Repository::IProxyDownloadShotData;
using Trellick::Model::Repository::IRepositoryDataList;
using Trellick::Model::Repository::TranscodeStatus;

namespace {

// true when a downloaded-shot row passes the test.
bool HasDownloadShot(Model::Repository::IProxyRepository* pRepository,
                     const std::function<bool(IProxyDownloadShotData*)>& test)
{
    ComPtr<IRepositoryDataList> pList;
    // A null repository, a failed query and a query that yields no list all count as no match, so
    // the running checks answer false then, just as for an empty list.
    if (pRepository == nullptr || FAILED(pRepository->GetDownloadShots(&pList)) || !pList)
        return false;
    for (int index = 0; index < pList->GetCount(); ++index)
    {
        ComPtr<IProxyDownloadShotData> pShot =
            RecordAt<IProxyDownloadShotData>(pList, index, Model::Repository::IID_IProxyDownloadShotData);
        // An index that gives no download-shot record is passed over, so the test may use its
        // pointer unchecked. The first match ends the scan.
        if (pShot && test(pShot))
            return true;
    }
    return false;
}

} // namespace

void AppController::UpdateShotList(const ShotFilterSettings& filter)
{
    m_loop.RequestShotList(filter);
}

void AppController::UpdateDownloadShotList(const ShotFilterSettings& filter)
{
    m_loop.RequestDownloadedList(filter);
}

bool AppController::IsShotListUpdating()
{
    return m_shotList.IsUpdating();
}

bool AppController::IsCombineRunning()
{
    // Requested counts as running too, so a shot that still waits for its combine already makes
    // this true. With rows in the states Combined, Requested, Combining, the scan stops at the
    // second.
    return HasDownloadShot(m_pRepository, [](IProxyDownloadShotData* pShot) {
        const Model::Repository::ShotStatus status = pShot->Status();
        return status == Model::Repository::ShotStatus::Requested || status == Model::Repository::ShotStatus::Combining;
    });
}

bool AppController::IsTranscodeRunning()
{
    return HasDownloadShot(m_pRepository, [](IProxyDownloadShotData* pShot) {
        const TranscodeStatus status = pShot->TransStatus();
        return status == TranscodeStatus::Requested || status == TranscodeStatus::Transcoding;
    });
}

HRESULT AppController::DownloadShot(int shotNumber, bool resume)
{
    HRESULT hr = m_downloadServices.StartDownloadManager();
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "Failed to start download manager.(0x%08X) : ShotNumber=%d", static_cast<unsigned>(hr),
                  shotNumber);
        return hr;
    }
    // Reached only once the manager has started, since a failed start has already returned its own
    // code. FAILED is true for error codes alone, so an S_FALSE from the manager is logged as a
    // start and returned as S_OK.
    hr = m_pDownloadManager->DownloadShot(shotNumber, resume, true);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "Failed to start download shot.(0x%08X) : ShotNumber=%d", static_cast<unsigned>(hr),
                  shotNumber);
        return hr;
    }
    LOG_INFO(m_logger, "Start shot download. : ShotNumber=%d", shotNumber);
    return S_OK;
}

HRESULT AppController::SuspendShotDownload(int shotNumber)
{
    const HRESULT hr = m_pDownloadManager->SuspendShotDownload(shotNumber);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "Failed to suspend shot download.(0x%08X) : ShotNumber=%d", static_cast<unsigned>(hr),
                  shotNumber);
        return hr;
    }
    LOG_INFO(m_logger, "Suspend to shot download. : ShotNumber=%d", shotNumber);
    return S_OK;
}

HRESULT AppController::CombineShot(long long shotId, bool skipAutoTranscode)
{
    m_downloadServices.StartProxyCombineManager(); // a manager that does not run refuses the request
    // skipAutoTranscode goes along with the request; OnShotCombineStatusChanged takes a flag of
    // the same name and starts no transcode while it is true.
    const HRESULT hr = m_pCombineManager->CombineShot(shotId, true, skipAutoTranscode);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to shot combine. : ShotID=%lld", static_cast<unsigned>(hr), shotId);
        return hr;
    }
    LOG_INFO(m_logger, "Start shot combine. : ShotID=%lld", shotId);
    return S_OK;
}

HRESULT AppController::TranscodeShot(long long shotId, TranscodeType type)
{
    const std::optional<Model::Service::TransType> format = TranscodeFormat::Of(type);
    // A type without a matching format ends here, before the manager is started. S_FALSE is a
    // success code, so a caller that tests with FAILED does not take it for an error.
    if (!format)
        return S_FALSE;
    m_downloadServices.StartProxyTranscodeManager(); // a manager that does not run refuses the request
    const HRESULT hr = m_pTranscodeManager->TranscodeShot(shotId, false, *format);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to shot transcode. : ShotID=%lld", static_cast<unsigned>(hr), shotId);
        return hr;
    }
    LOG_INFO(m_logger, "Start shot transcode. : ShotID=%lld", shotId);
    return S_OK;
}

HRESULT AppController::DeleteShotData(const Model::DateTimeOffset* pFrom, const Model::DateTimeOffset* pTo)
{
    if (!m_downloadState.IsStopped())
        return MODEL_E_INVALID_STATE;
    const HRESULT hr = m_pRepository->DeleteShot(pFrom, pTo);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to delete database.", static_cast<unsigned>(hr));
        return hr;
    }
    m_loop.RequestDownloadedListAgain();
    return S_OK;
}

// Only the downloaded-shot rows go; the files on disk and the shot, clip and
// metadata rows stay.
HRESULT AppController::DeleteDownloadedShotData(std::vector<ShotInfo> shots)
{
    if (!m_downloadState.IsStopped())
        return MODEL_E_INVALID_STATE;
    // The shots are handled one by one: a failed lookup or deletion is logged and the loop goes on
    // to the next. A shot whose row is not found without an error is passed over silently. The
    // list is requested again afterwards in either case, so the view follows what the repository
    // still holds.
    for (const ShotInfo& shot : shots)
    {
        ComPtr<IProxyDownloadShotData> pRow;
        HRESULT hr = m_pRepository->GetDownloadShot(shot.ShotID, &pRow);
        if (hr == S_OK && pRow)
            hr = m_pRepository->DeleteData(pRow->Id(),
                                                   Model::Repository::RepositoryDataType::ProxyDownloadShotData);
        if (FAILED(hr))
            LOG_ERROR(m_logger, "[0x%08X] Failed to delete database.", static_cast<unsigned>(hr));
    }
    m_loop.RequestDownloadedListAgain();
    return S_OK;
}

HRESULT AppController::DeleteWorkDirectory()
{
    if (!m_downloadState.IsStopped())
        return MODEL_E_INVALID_STATE;
    return m_localData.DeleteWorkDirectory();
}

HRESULT AppController::StartDownloadManager()
{
    return m_downloadServices.StartDownloadManager();
}

HRESULT AppController::StopDownloadManager(int timeoutMs)
{
    const HRESULT hr = m_downloadServices.StopDownloadManager(timeoutMs);
    // Stricter than FAILED on purpose of the reset below: with S_FALSE, or any other code than
    // S_OK, no status reset is requested and the caller gets that code unchanged.
    if (hr != S_OK)
        return hr;
    // The reset reads the service's list: it runs on the refresh worker, not
    // on the GUI thread that stops the downloads.
    m_loop.RequestStatusReset(m_statusResetGate.Session());
    LOG_INFO(m_logger, "Stop shot download.");
    return S_OK;
}

HRESULT AppController::StartProxyCombineManager()
{
    return m_downloadServices.StartProxyCombineManager();
}

HRESULT AppController::StopProxyCombineManager(int timeoutMs)
{
    return m_downloadServices.StopProxyCombineManager(timeoutMs);
}

HRESULT AppController::StartProxyTranscodeManager()
{
    return m_downloadServices.StartProxyTranscodeManager();
}

HRESULT AppController::StopProxyTranscodeManager(int timeoutMs)
{
    return m_downloadServices.StopProxyTranscodeManager(timeoutMs);
}

bool AppController::IsDownloadRunning()
{
    return m_downloadState.IsRunning();
}
