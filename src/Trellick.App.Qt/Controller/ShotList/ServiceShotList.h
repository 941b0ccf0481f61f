#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include "Controller/IViewController.h"
#include "Controller/ShotList/ShotInfoAssembly.h"
#include "Record/ShotFilterSettings.h"
#include "Trellick/Model/Service/IThumbnailDownloadManager.h"
#include "Util/StdCancellationToken.h"
#include "appfw/logging/LoggerHelper.h"
#include "comptr.h"

namespace Trellick {

// The service shot list of the status monitor: a page of the service's feed
// with what the local side knows of each shot, read on the control loop's
// refresh worker, and the thumbnails it lacks.
class ServiceShotList
{
public:
    // How the refresh pauses after a failed request; the tests give their own.
    using Pause = std::function<void(std::chrono::milliseconds, const util::StdCancellationToken&)>;

    ServiceShotList(const ComPtr<SDK::IWebService>& pWebService,
                    const ComPtr<appfw::io::IFileOperation>& pFileOperation,
                    const ComPtr<Model::Service::IThumbnailDownloadManager>& pThumbnailDownloadManager,
                    IViewController* pViewController, ShotInfoAssembly& assembly, appfw::logging::LoggerHelper& logger)
        : m_pWebService(pWebService), m_pFileOperation(pFileOperation),
          m_pThumbnailDownloadManager(pThumbnailDownloadManager), m_pViewController(pViewController),
          m_assembly(assembly), m_logger(logger)
    {
    }

    void SetPause(Pause pause) { m_pause = std::move(pause); }
    bool IsUpdating() const { return m_isUpdating; }
    // Reads the page of the filter and hands its rows to the view.
    void Refresh(const ShotFilterSettings& filter, util::StdCancellationToken& token);

private:
    // S_OK when the page was read and handled or cancelled before a request;
    // S_FALSE when cancelled while its entries were handled. Failed requests
    // are tried again.
    HRESULT UpdateShotList(const ShotFilterSettings& filter, util::StdCancellationToken& token);
    // Asks for the entry's thumbnail unless a non-empty file is on disk.
    void RequestThumbnail(SDK::IShotEntryElement* pEntry, const ShotInfo& shot);
    // The pause after a failed request (none after a request time-out).
    void PauseAfterFailure(HRESULT hr, const util::StdCancellationToken& token);

    const ComPtr<SDK::IWebService>& m_pWebService;
    const ComPtr<appfw::io::IFileOperation>& m_pFileOperation;
    const ComPtr<Model::Service::IThumbnailDownloadManager>& m_pThumbnailDownloadManager;
    IViewController* m_pViewController;
    ShotInfoAssembly& m_assembly;
    appfw::logging::LoggerHelper& m_logger;
    std::atomic<bool> m_isUpdating{false};
    Pause m_pause;
};

} // namespace Trellick
