#pragma once

#include <functional>
#include <string>

#include "Controller/ControlLoop/StatusResetGate.h"
#include "Controller/IViewController.h"
#include "Controller/Services/ServiceAccess.h"
#include "Controller/Services/ServiceSettings.h"
#include "appfw/io/IFileOperation.h"
#include "comptr.h"

namespace Trellick {

// Starts and stops the download manager with the combine and transcode
// managers it needs, with the current settings.
class DownloadServiceControl
{
public:
    DownloadServiceControl(ServiceSettings& settings, const ServiceAccess& access,
                           const ComPtr<Model::Service::IProxyDownloadManager>& pDownloadManager,
                           const ComPtr<Model::Service::IProxyCombineManager>& pCombineManager,
                           const ComPtr<Model::Service::IProxyTranscodeManager>& pTranscodeManager,
                           const ComPtr<appfw::io::IFileOperation>& pFileOperation, IViewController* pViewController,
                           StatusResetGate& statusResetGate, appfw::logging::LoggerHelper& logger)
        : m_settings(settings), m_access(access), m_pDownloadManager(pDownloadManager),
          m_pCombineManager(pCombineManager), m_pTranscodeManager(pTranscodeManager), m_pFileOperation(pFileOperation),
          m_pViewController(pViewController), m_statusResetGate(statusResetGate), m_logger(logger)
    {
    }

    HRESULT StartDownloadManager();
    // Stops downloading and tells the view; S_OK once stopped.
    HRESULT StopDownloadManager(int timeoutMs);
    HRESULT StartProxyCombineManager();
    HRESULT StopProxyCombineManager(int timeoutMs);
    HRESULT StartProxyTranscodeManager();
    HRESULT StopProxyTranscodeManager(int timeoutMs);
    // Changed application settings reach the combine and transcode managers.
    void HandOverAppSettings(const AppSettings& settings);

private:
    // Whether a directory can be made inside the download directory.
    bool IsDownloadDirectoryWritable(const std::string& directory);
    HRESULT StartMediaService(Model::Service::IService* pService, const std::function<HRESULT()>& setSettings,
                              const char* startFailureFormat);

    ServiceSettings& m_settings;
    const ServiceAccess& m_access;
    const ComPtr<Model::Service::IProxyDownloadManager>& m_pDownloadManager;
    const ComPtr<Model::Service::IProxyCombineManager>& m_pCombineManager;
    const ComPtr<Model::Service::IProxyTranscodeManager>& m_pTranscodeManager;
    const ComPtr<appfw::io::IFileOperation>& m_pFileOperation;
    IViewController* m_pViewController;
    StatusResetGate& m_statusResetGate;
    appfw::logging::LoggerHelper& m_logger;
};

} // namespace Trellick
