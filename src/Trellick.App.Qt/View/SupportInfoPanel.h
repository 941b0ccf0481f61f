#pragma once

#include "View/PanelBase.h"
#include "ui_SupportInfoPanel.h"

// The support page: the application's icon, title and version, and the links
// to the English and the Japanese support pages named in the configuration.
// Everything is set once at construction.
class SupportInfoPanel : public PanelBase
{
    Q_OBJECT

public:
    SupportInfoPanel(Trellick::IViewController* pViewController, QWidget* pParent);
    ~SupportInfoPanel() override;

    void SetCustomFontSize();

private:
    Ui::SupportInfoPanel ui;
};
