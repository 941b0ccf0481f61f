#pragma once

#include "View/IViewContext.h"

// The views' context in the program: the controller of the application's
// service container, the application's logger and temporary directory.
class ApplicationViewContext : public IViewContext
{
public:
    Trellick::IAppController* GetAppController() override;
    appfw::logging::LoggerHelper& GetLogger() override;
    std::string GetTempDirectory() override;
};
