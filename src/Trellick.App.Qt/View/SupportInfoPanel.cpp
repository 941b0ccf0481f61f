/*
 * Builds the support page in its constructor, in a fixed order: the widgets of the form, their
 * fonts, the application's texts and icon, then the two links read from the configuration. The
 * configuration is read only there, so a later change of an address does not reach a panel that
 * already exists.
 */
#include "View/SupportInfoPanel.h"

#include <QColor>

#include "Application.h"
#include "Settings/Config.h"
#include "View/WidgetUtil.h"

namespace {

const QColor kLinkColor(69, 167, 215);

} // namespace

SupportInfoPanel::SupportInfoPanel(Trellick::IViewController* pViewController, QWidget* pParent)
    : PanelBase(PanelType::SupportInfo, pViewController, pParent)
{
    // Creates the widgets behind ui; every line below that uses them depends on it.
    ui.setupUi(this);
    WidgetUtil::SetFormFontSizes(*this);
    // Without this attribute Qt does not paint a style sheet background for a QWidget subclass.
    setAttribute(Qt::WA_StyledBackground);
    // Runs after the general font pass, so that the sizes for these six labels are applied last.
    SetCustomFontSize();

    ui.appTitleLabel->setText(Application::GetAppTitle());
    ui.appVersionLabel->setText("Ver." + Application::GetAppVersion());
    WidgetUtil::SetImage(*ui.appIconLabel, ":/Resource/Image/Trellick.png");

    using appfw::config::ConfigurationHelper;
    appfw::config::IConfiguration* pConfiguration = Trellick::Configuration::Config::Target.Get();
    WidgetUtil::SetHyperlink(*ui.supportSiteUrlLinkLabel_en,
                             ConfigurationHelper::GetValue<std::string>(pConfiguration, "Support.WebSiteURL.English"),
                             &kLinkColor);
    WidgetUtil::SetHyperlink(*ui.supportSiteUrlLinkLabel_jp,
                             ConfigurationHelper::GetValue<std::string>(pConfiguration, "Support.WebSiteURL.Japanese"),
                             &kLinkColor);
}

SupportInfoPanel::~SupportInfoPanel() = default;

void SupportInfoPanel::SetCustomFontSize()
{
    WidgetUtil::SetFontSize(*ui.supportSiteUrlLabel_en, 12);
    WidgetUtil::SetFontSize(*ui.supportSiteUrlLabel_jp, 12);
    WidgetUtil::SetFontSize(*ui.supportSiteUrlLinkLabel_en, 10);
    WidgetUtil::SetFontSize(*ui.supportSiteUrlLinkLabel_jp, 10);
    WidgetUtil::SetFontSize(*ui.appTitleLabel, 24);
    WidgetUtil::SetFontSize(*ui.appVersionLabel, 16);
}
