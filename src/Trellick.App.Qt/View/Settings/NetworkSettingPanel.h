#pragma once

#include "Settings/NetworkSettings.h"
#include "View/PanelBase.h"
#include "ui_NetworkSettingPanel.h"

// The fourth panel of the main window: the Zephrant account (service URL,
// user ID, password) and the HTTP proxy. The widgets are loaded from the
// configuration each time the panel is shown; Apply stores them, hands changed
// settings to the controller and logs in at once. A refused login puts the
// previous account back into the configuration, the user file and the
// controller, so that the stored account is always one the service accepted
// or the one that was there before.
class NetworkSettingPanel : public PanelBase
{
    Q_OBJECT

public:
    NetworkSettingPanel(Trellick::IViewController* pViewController, QWidget* pParent);

    void OnActivated() override;

    // false: the widgets from the configuration; true: the configuration from
    // the widgets (in memory only).
    void UpdateData(bool save);
    void ApplySettings();

private:
    void InitWidgets();
    void SetCustomFontSize();
    void InitEventHandling();

    void ShowSettings(const Trellick::NetworkSettings& settings);
    Trellick::NetworkSettings TakeSettings() const;
    // The eight keys the panel shows, from the record.
    static void WriteSettings(const Trellick::NetworkSettings& settings);
    void StoreWidgets();
    bool IsManualProxy() const;
    QString ValidateInput() const;
    void OnUseProxyClicked();
    void OnUseSystemProxyClicked();
    void RestoreSettings(const Trellick::NetworkSettings& previous);

    Ui::NetworkSettingPanel ui;
};
