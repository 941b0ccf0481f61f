#pragma once

#include <functional>

#include <QString>

namespace Trellick {
class IAppController;
}
class PanelBase;
class QWidget;

// What the two settings panels do alike around the configuration: the
// configuration's failures reported instead of escaping a slot, the user file
// saved with a failure reported, the window's header refreshed and the
// panels' error boxes.
class SettingsPanelUtil
{
public:
    // Runs action. An exception of the configuration's typed accessors (whose
    // text names the key) or of the settings built from them is logged and
    // shown in an error box; the answer is then false.
    static bool Guard(QWidget& panel, const std::function<void()>& action);
    // Saves the configuration to the user file; a failure is logged and shown
    // (the values stay in memory) and answered false.
    static bool SaveConfiguration(QWidget& panel);
    // The main window that holds the panel shows the stored account, download
    // folder and automatic-download state again; nothing without a window.
    static void UpdateMainWindowHeader(const PanelBase& panel);
    // The controller when downloading is stopped; null without a controller,
    // and null with refusalText shown while downloading runs.
    static Trellick::IAppController* GetStoppedController(QWidget& panel, const QString& refusalText);
    // The error box: the text, the title "Error", one OK button and the critical
    // icon; it is left standing, holding nothing (ViewUtil::OpenNotice).
    static void ShowError(QWidget& panel, const QString& text);
};
