#pragma once

#include "Controller/ControlLoop/PendingValue.h"
#include "Controller/IViewController.h"
#include "Controller/TranscodeFormat.h"
#include "Settings/AppControllerSettings.h"
#include "Settings/AppSettings.h"
#include "Settings/NetworkSettings.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Service/IProxyCombineManager.h"
#include "Trellick/Model/Service/IProxyDownloadManager.h"
#include "Trellick/Model/Service/IProxyTranscodeManager.h"
#include "Trellick/Model/Service/IProxyUpdateMonitor.h"
#include "Trellick/Model/Service/IThumbnailDownloadManager.h"
#include "Trellick/SDK/IWebService.h"
#include "appfw/io/IFileOperation.h"
#include "appfw/logging/LoggerHelper.h"
#include "comptr.h"

namespace Trellick {

// What the application controller and its parts share: the view, the log, the
// framework and model objects the controller took, and the settings. The
// controller owns it and outlives every part; the settings hold their own lock.
struct ControllerContext
{
    ControllerContext(IViewController* pView, appfw::io::IFileOperation* pFiles, SDK::IWebService* pService,
                      Model::Repository::IProxyRepository* pRepo, Model::Service::IProxyDownloadManager* pDownloads,
                      Model::Service::IProxyCombineManager* pCombines, Model::Service::IProxyTranscodeManager* pTranscodes,
                      Model::Service::IProxyUpdateMonitor* pMonitor, Model::Service::IThumbnailDownloadManager* pThumbnails)
        : pViewController(pView), pFileOperation(pFiles), pWebService(pService), pRepository(pRepo),
          pDownloadManager(pDownloads), pCombineManager(pCombines), pTranscodeManager(pTranscodes),
          pUpdateMonitor(pMonitor), pThumbnailDownloadManager(pThumbnails)
    {
    }

    // Copies of the current settings.
    AppSettings App() const { return appSettings.Get(); }
    NetworkSettings Network() const { return networkSettings.Get(); }
    // Stopped, or no download manager at all.
    bool IsDownloadManagerStopped() const;
    bool IsDownloadRunning() const;
    // The transcode service's format of the transcode setting.
    Model::Service::TransType ConfiguredTransType() const { return TranscodeFormat::OfSetting(App().TranscodeType); }

    IViewController* pViewController;
    // The controller's logger: its parts log under its name.
    appfw::logging::LoggerHelper logger;
    ComPtr<appfw::io::IFileOperation> pFileOperation;
    ComPtr<SDK::IWebService> pWebService;
    ComPtr<Model::Repository::IProxyRepository> pRepository;
    ComPtr<Model::Service::IProxyDownloadManager> pDownloadManager;
    ComPtr<Model::Service::IProxyCombineManager> pCombineManager;
    ComPtr<Model::Service::IProxyTranscodeManager> pTranscodeManager;
    ComPtr<Model::Service::IProxyUpdateMonitor> pUpdateMonitor;
    ComPtr<Model::Service::IThumbnailDownloadManager> pThumbnailDownloadManager;
    AppControllerSettings controllerSettings;
    PendingValue<AppSettings> appSettings;
    PendingValue<NetworkSettings> networkSettings;
};

} // namespace Trellick
