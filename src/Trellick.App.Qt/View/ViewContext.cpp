/*
 * Forwards the views' requests to the installed context, or answers with a fallback when there is
 * none.
 */
#include "View/ViewContext.h"

#include <QDir>

#include "appfw/logging/LoggerHelper.h"

IViewContext* ViewContext::s_pContext = nullptr;

void ViewContext::Set(IViewContext* pContext)
{
    s_pContext = pContext;
}

Trellick::IAppController* ViewContext::GetAppController()
{
    return s_pContext != nullptr ? s_pContext->GetAppController() : nullptr;
}

appfw::logging::LoggerHelper& ViewContext::GetLogger()
{
    // Static because a reference to it is returned and must outlive the call.
    static appfw::logging::LoggerHelper withoutLogger;
    return s_pContext != nullptr ? s_pContext->GetLogger() : withoutLogger;
}

std::string ViewContext::GetTempDirectory()
{
    if (s_pContext != nullptr)
        return s_pContext->GetTempDirectory();
    // QDir::tempPath gives no trailing slash, so one is added: "/tmp" becomes "/tmp/".
    return QDir::tempPath().toUtf8().toStdString() + "/";
}

HRESULT ViewContext::SaveConfiguration()
{
    return s_pContext != nullptr ? s_pContext->SaveConfiguration() : E_FAIL;
}
