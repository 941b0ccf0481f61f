#pragma once

#include <string>

#include "Controller/ControlLoop/PendingValue.h"
#include "Controller/Services/DownloadState.h"
#include "Settings/AppControllerSettings.h"
#include "Settings/AppSettings.h"
#include "Settings/NetworkSettings.h"
#include "Trellick/Model/Service/IProxyCombineManager.h"
#include "Trellick/Model/Service/IProxyDownloadManager.h"
#include "Trellick/Model/Service/IProxyTranscodeManager.h"
#include "Trellick/Model/Service/IProxyUpdateMonitor.h"
#include "Trellick/Model/Service/IThumbnailDownloadManager.h"

namespace Trellick {

// The settings records of the model services, made from copies of the current
// settings and the controller's directories.
class ServiceSettings
{
public:
    // directories: the controller's, set when it starts; downloads: whether
    // the automatic combine is on.
    ServiceSettings(const PendingValue<AppSettings>& appSettings, const PendingValue<NetworkSettings>& networkSettings,
                    const AppControllerSettings& directories, const DownloadState& downloads)
        : m_appSettings(appSettings), m_networkSettings(networkSettings), m_directories(directories),
          m_downloads(downloads)
    {
    }

    Model::Service::ProxyDownloadSettings GetProxyDownloadSettings();
    // From pSettings, or from the current settings when it is null.
    Model::Service::ProxyCombineSettings GetProxyCombineSettings(const AppSettings* pSettings);
    Model::Service::ProxyTranscodeSettings GetProxyTranscodeSettings(const AppSettings* pSettings);
    Model::Service::ProxyUpdateMonitoringSettings GetUpdateMonitoringSettings();
    Model::Service::ThumbnailDownloadSettings GetThumbnailDownloadSettings();

    // "date" 1, "author" 2, "device" 3, anything else 0.
    static Model::Service::SaveDirectoryType ToSaveDirectoryType(const std::string& level);
    // ffmpeg next to the executable, else the one on PATH.
    static std::string GetFfmpegPath();

private:
    const PendingValue<AppSettings>& m_appSettings;
    const PendingValue<NetworkSettings>& m_networkSettings;
    const AppControllerSettings& m_directories;
    const DownloadState& m_downloads;
};

} // namespace Trellick
