#pragma once

#include <string>

#include "Controller/ControllerContext.h"
#include "Trellick/Model/Service/IProxyCombineManager.h"
#include "Trellick/Model/Service/IProxyDownloadManager.h"
#include "Trellick/Model/Service/IProxyTranscodeManager.h"

namespace Trellick {

// The settings records of the model services, made from copies of the current
// settings and the controller's directories.
class ServiceSettings
{
public:
    explicit ServiceSettings(ControllerContext& context) : m_context(context) {}

    Model::Service::ProxyDownloadSettings GetProxyDownloadSettings();
    // From pSettings, or from the current settings when it is null.
    Model::Service::ProxyCombineSettings GetProxyCombineSettings(const AppSettings* pSettings);
    Model::Service::ProxyTranscodeSettings GetProxyTranscodeSettings(const AppSettings* pSettings);

    // "date" 1, "author" 2, "device" 3, anything else 0.
    static Model::Service::SaveDirectoryType ToSaveDirectoryType(const std::string& level);
    // ffmpeg next to the executable, else the one on PATH.
    static std::string GetFfmpegPath();

private:
    ControllerContext& m_context;
};

} // namespace Trellick
