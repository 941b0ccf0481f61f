/*
 * Serves the views from program-wide objects: the controller comes from the service container, the
 * logger and temporary directory from Application::m_pApp, which must already be set.
 */
#include "View/ApplicationViewContext.h"

#include "Application.h"
#include "ServiceContainer.h"

Trellick::IAppController* ApplicationViewContext::GetAppController()
{
    // A singleton of the container: it outlives every view.
    return Trellick::ServiceContainer::Instance().m_container.GetInstance<Trellick::IAppController>().get();
}

appfw::logging::LoggerHelper& ApplicationViewContext::GetLogger()
{
    return Application::m_pApp->m_logger;
}

std::string ApplicationViewContext::GetTempDirectory()
{
    return Application::m_pApp->m_tempDirectory;
}
