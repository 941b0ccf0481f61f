#pragma once

#include "View/PanelBase.h"

// The application settings panel as far as the main window needs it until the
// settings views are built: an empty panel of its type in the window's panel
// stack. Replaced whole by the settings panel.
class AppSettingPanel : public PanelBase
{
    Q_OBJECT

public:
    AppSettingPanel(Trellick::IViewController* pViewController, QWidget* pParent);
};
