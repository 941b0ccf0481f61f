#pragma once

#include "View/PanelBase.h"

// The network settings panel as far as the main window needs it until the
// settings views are built: an empty panel of its type in the window's panel
// stack. Replaced whole by the settings panel.
class NetworkSettingPanel : public PanelBase
{
    Q_OBJECT

public:
    NetworkSettingPanel(Trellick::IViewController* pViewController, QWidget* pParent);
};
