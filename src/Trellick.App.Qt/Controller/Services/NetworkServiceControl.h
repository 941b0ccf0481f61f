#pragma once

#include <functional>

#include "Controller/Services/ServiceAccess.h"
#include "Controller/Services/ServiceSettings.h"
#include "comptr.h"

namespace Trellick {

// The services that the control loop keeps running once logged in: the update
// monitor and the thumbnail download manager.
class NetworkServiceControl
{
public:
    NetworkServiceControl(ServiceSettings& settings, const ServiceAccess& access,
                          const ComPtr<Model::Service::IProxyUpdateMonitor>& pUpdateMonitor,
                          const ComPtr<Model::Service::IThumbnailDownloadManager>& pThumbnailDownloadManager,
                          appfw::logging::LoggerHelper& logger)
        : m_settings(settings), m_access(access), m_pUpdateMonitor(pUpdateMonitor),
          m_pThumbnailDownloadManager(pThumbnailDownloadManager), m_logger(logger)
    {
    }

    // Each only when stopped.
    void Start();
    // Before the web service gets changed network settings.
    void Stop();
    // The update monitor starts again with changed application settings.
    void StopUpdateMonitor();

private:
    // A stopped service gets the account, its settings and the application's
    // web service, and starts.
    HRESULT StartService(Model::Service::INetworkService* pService, const std::function<HRESULT()>& setSettings,
                         const char* settingsFailureFormat, const char* startFailureFormat, bool startFailureIsWarning);
    HRESULT StartProxyUpdateMointor();
    HRESULT StartThumbnailDownloadManager();

    ServiceSettings& m_settings;
    const ServiceAccess& m_access;
    const ComPtr<Model::Service::IProxyUpdateMonitor>& m_pUpdateMonitor;
    const ComPtr<Model::Service::IThumbnailDownloadManager>& m_pThumbnailDownloadManager;
    appfw::logging::LoggerHelper& m_logger;
};

} // namespace Trellick
