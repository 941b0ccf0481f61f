#pragma once

#include "View/IViewContext.h"

class Application;

// What the views take from the running application: the controller of the
// service container, the application's logger and its temporary directory,
// and the save of the user configuration file.
// Installed for the views while the object lives (GUI thread).
class ApplicationViewContext : public IViewContext
{
public:
    explicit ApplicationViewContext(Application& application);
    ~ApplicationViewContext() override;

    ApplicationViewContext(const ApplicationViewContext&) = delete;
    ApplicationViewContext& operator=(const ApplicationViewContext&) = delete;

    Trellick::IAppController* GetAppController() override;
    appfw::logging::LoggerHelper& GetLogger() override;
    std::string GetTempDirectory() override;
    HRESULT SaveConfiguration() override;

private:
    Application& m_application;
};
