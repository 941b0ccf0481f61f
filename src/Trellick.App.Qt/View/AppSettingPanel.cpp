/*
 * Builds an empty panel; the styled-background attribute lets this QWidget subclass paint its
 * style sheet's black.
 */
#include "View/AppSettingPanel.h"

AppSettingPanel::AppSettingPanel(Trellick::IViewController* pViewController, QWidget* pParent)
    : PanelBase(PanelType::ApplicationSetting, pViewController, pParent)
{
    setAttribute(Qt::WA_StyledBackground);
    setObjectName("AppSettingPanel");
    setStyleSheet("#AppSettingPanel { background-color: #000; }");
}
