#pragma once

#include <functional>
#include <string>

#include "Controller/ControlLoop/StatusResetGate.h"
#include "Controller/ControllerContext.h"
#include "Controller/Services/ServiceSettings.h"

namespace Trellick {

// Starts and stops the model services with the current settings: the download
// manager with the combine and transcode managers it needs, and the network
// services that the control loop keeps running once logged in.
class ServiceControl
{
public:
    ServiceControl(ControllerContext& context, ServiceSettings& settings, StatusResetGate& statusResetGate)
        : m_context(context), m_settings(settings), m_statusResetGate(statusResetGate)
    {
    }

    HRESULT StartDownloadManager();
    // Stops downloading and tells the view; S_OK once stopped.
    HRESULT StopDownloadManager(int timeoutMs);
    HRESULT StartProxyCombineManager();
    HRESULT StopProxyCombineManager(int timeoutMs);
    HRESULT StartProxyTranscodeManager();
    HRESULT StopProxyTranscodeManager(int timeoutMs);
    // The update monitor and the thumbnail download manager, each only when stopped.
    void StartNetworkServices();
    // Before the web service gets changed network settings.
    void StopNetworkServices();
    // Changed application settings reach the combine and transcode managers;
    // the update monitor stops to start again with them.
    void HandOverAppSettings(const AppSettings& settings);

private:
    // The account and the proxy of the network settings, handed to the service.
    HRESULT SetServiceAccount(Model::Service::INetworkService* pService);
    // Whether a directory can be made inside the download directory.
    bool IsDownloadDirectoryWritable(const std::string& directory);
    HRESULT StartMediaService(Model::Service::IService* pService, const std::function<HRESULT()>& setSettings,
                              const char* startFailureFormat);
    HRESULT StartNetworkService(Model::Service::INetworkService* pService, const std::function<HRESULT()>& setSettings,
                                const char* settingsFailureFormat, const char* startFailureFormat,
                                bool startFailureIsWarning);
    HRESULT StartProxyUpdateMointor();
    HRESULT StartThumbnailDownloadManager();

    ControllerContext& m_context;
    appfw::logging::LoggerHelper& m_logger = m_context.logger;
    ServiceSettings& m_settings;
    StatusResetGate& m_statusResetGate;
};

} // namespace Trellick
