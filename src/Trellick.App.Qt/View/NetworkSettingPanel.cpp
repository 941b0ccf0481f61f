/*
 * Builds an empty black panel; the styled-background attribute lets this QWidget subclass paint
 * the background from its style sheet.
 */
#include "View/NetworkSettingPanel.h"

NetworkSettingPanel::NetworkSettingPanel(Trellick::IViewController* pViewController, QWidget* pParent)
    : PanelBase(PanelType::NetworkSetting, pViewController, pParent)
{
    setAttribute(Qt::WA_StyledBackground);
    setObjectName("NetworkSettingPanel");
    setStyleSheet("#NetworkSettingPanel { background-color: #000; }");
}
