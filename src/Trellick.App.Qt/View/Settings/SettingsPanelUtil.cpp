/*
 * Holds the steps the settings panels share when they touch the configuration, the controller or
 * the main window. Failures end here as a log entry and, except for the header refresh, an error
 * box; callers get a bool or a null pointer and can simply stop.
 */
#include "View/Settings/SettingsPanelUtil.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QMainWindow>

#include "Controller/IAppController.h"
#include "View/PanelBase.h"
#include "View/ViewContext.h"
#include "View/ViewUtil.h"
#include "appfw/logging/LoggerHelper.h"

bool SettingsPanelUtil::Guard(QWidget& panel, const std::function<void()>& action)
{
    try
    {
        // The action runs synchronously, so it may capture the caller's locals by reference.
        action();
        return true;
    }
    catch (const std::exception& e)
    {
        // The accessors' texts name the key, never its value.
        LOG_ERROR(ViewContext::GetLogger(), "Failed to use the configuration.(%s)", e.what());
        ShowError(panel, QCoreApplication::translate("Common", "ConfigurationErrorMsg"));
        // What the action did before it threw is not undone here; an action that writes several
        // keys needs a ConfigurationSnapshot.
        return false;
    }
}

bool SettingsPanelUtil::SaveConfiguration(QWidget& panel)
{
    const HRESULT hr = ViewContext::SaveConfiguration();
    if (SUCCEEDED(hr))
        return true;
    LOG_ERROR(ViewContext::GetLogger(), "[0x%08X] Failed to save configuration.", static_cast<unsigned>(hr));
    ShowError(panel, QCoreApplication::translate("Common", "ConfigurationSaveErrorMsg"));
    return false;
}

void SettingsPanelUtil::UpdateMainWindowHeader(const PanelBase& panel)
{
    QMainWindow* pWindow = panel.GetMainWindow<QMainWindow>();
    if (pWindow == nullptr)
        return;
    // Called by name: the window's class belongs to the views around the panels.
    if (!QMetaObject::invokeMethod(pWindow, "UpdateData", Qt::DirectConnection, Q_ARG(bool, false)))
    {
        LOG_ERROR(ViewContext::GetLogger(), "Failed to call the view update. : Target=%s, Method=UpdateData",
                  pWindow->metaObject()->className());
    }
}

Trellick::IAppController* SettingsPanelUtil::GetStoppedController(QWidget& panel, const QString& refusalText)
{
    Trellick::IAppController* pController = ViewContext::GetAppController();
    // A missing controller is returned as null without a box, so null alone does not tell a caller
    // that the user has seen a message.
    if (pController == nullptr || !pController->IsDownloadRunning())
        return pController;
    ShowError(panel, refusalText);
    return nullptr;
}

void SettingsPanelUtil::ShowError(QWidget& panel, const QString& text)
{
    ViewUtil::OpenNotice(&panel, text, QCoreApplication::translate("Common", "Error"), QMessageBox::Critical);
}
