#include "ApplicationViewContext.h"

#include <exception>

#include "Application.h"
#include "ServiceContainer.h"
#include "View/ViewContext.h"

ApplicationViewContext::ApplicationViewContext(Application& application) : m_application(application)
{
    ViewContext::Set(this);
}

ApplicationViewContext::~ApplicationViewContext()
{
    ViewContext::Set(nullptr);
}

Trellick::IAppController* ApplicationViewContext::GetAppController()
{
    try
    {
        // A singleton: the container keeps it after the shared pointer goes.
        return Trellick::ServiceContainer::Instance().m_container.GetInstance<Trellick::IAppController>().get();
    }
    catch (const std::exception&)
    {
        return nullptr; // it could not be made; the start-up has ended with the reason
    }
}

appfw::logging::LoggerHelper& ApplicationViewContext::GetLogger()
{
    return m_application.m_logger;
}

std::string ApplicationViewContext::GetTempDirectory()
{
    return m_application.m_tempDirectory;
}

HRESULT ApplicationViewContext::SaveConfiguration()
{
    return Application::SaveConfiguration();
}
