#pragma once

#include <string>

#include "appfw/ComTypes.h"

namespace Trellick {
class IAppController;
}
namespace appfw::logging {
class LoggerHelper;
}

// What the views take from the application: the controller of the service
// container, the application's logger and its temporary directory. The
// application installs its own; tests install one with a fake controller.
class IViewContext
{
public:
    // The application controller; null when there is none.
    virtual Trellick::IAppController* GetAppController() = 0;
    // The application's logger, through which the panels log the user's actions.
    virtual appfw::logging::LoggerHelper& GetLogger() = 0;
    // The application's temporary directory, ending with "/".
    virtual std::string GetTempDirectory() = 0;
    // Saves the loaded configuration to the user file; S_OK or the failure.
    virtual HRESULT SaveConfiguration() = 0;
    virtual ~IViewContext() = default;
};
