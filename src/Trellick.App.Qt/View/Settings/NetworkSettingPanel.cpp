/*
 * Moves the account and proxy settings between the widgets, the configuration and the controller.
 * Showing the panel fills the widgets through a settings record. Applying goes the other way: the
 * input is checked, the configuration is written under a snapshot, the user file is saved and the
 * controller logs in. When the login does not return S_OK, the record read before the change is
 * put back in all three places. The enabled state and colours of the proxy widgets follow from the
 * two check boxes, whose handlers are also run by hand after loading.
 */
#include "View/Settings/NetworkSettingPanel.h"

#include <vector>

#include "Controller/IAppController.h"
#include "Settings/Config.h"
#include "Settings/SettingsBuilder.h"
#include "View/Settings/ConfigurationSnapshot.h"
#include "View/Settings/SettingsPanelUtil.h"
#include "View/ViewContext.h"
#include "View/ViewUtil.h"
#include "View/WidgetUtil.h"
#include "appfw/logging/LoggerHelper.h"
#include "appfw/net/NetworkErrors.h"

namespace {

using Helper = appfw::config::ConfigurationHelper;
using Type = ConfigurationSnapshot::Type;

// The keys the panel shows and writes, in the order it writes them.
const std::vector<ConfigurationSnapshot::Key> kShownKeys = {
    {"Network.Zephrant.URL", Type::Text},       {"Network.Zephrant.UserID", Type::Text},
    {"Network.Zephrant.Password", Type::Text},  {"Network.Proxy.Use", Type::Flag},
    {"Network.Proxy.UseSystemSetting", Type::Flag}, {"Network.Proxy.HostName", Type::Text},
    {"Network.Proxy.UserID", Type::Text},       {"Network.Proxy.Password", Type::Text},
};

// The three looks of the system-proxy check box: checked, checked while the proxy as a whole is
// off, and unchecked.
const char kIndicatorOn[] = "QCheckBox::indicator {background-color: #E60000; border: 1.5px solid #E60000;}";
const char kIndicatorDimmed[] = "QCheckBox::indicator {background-color: #7f0606; border: 1.5px solid #7f0606;}";
const char kIndicatorOff[] = "QCheckBox::indicator {background-color: #1A1A1A; border: 1.5px solid #808080;}";

appfw::config::IConfiguration* Configuration()
{
    return Trellick::Configuration::Config::Target.Get();
}

// Field by field; nothing of either record is logged.
bool operator==(const Trellick::NetworkSettings& a, const Trellick::NetworkSettings& b)
{
    // Fields without a widget here, such as the proxy port and the FTP account, are compared too.
    // A field added to the record has to be added here as well, or a change of it alone would
    // count as no change in ApplySettings.
    return a.URL == b.URL && a.UserID == b.UserID && a.Password == b.Password && a.ProxyUse == b.ProxyUse &&
           a.ProxyUseSystemSetting == b.ProxyUseSystemSetting && a.ProxyHostName == b.ProxyHostName &&
           a.ProxyPortNumber == b.ProxyPortNumber && a.ProxyUserID == b.ProxyUserID &&
           a.ProxyPassword == b.ProxyPassword && a.FtpUse == b.FtpUse && a.FtpURL == b.FtpURL &&
           a.FtpUserID == b.FtpUserID && a.FtpPassword == b.FtpPassword;
}

} // namespace

NetworkSettingPanel::NetworkSettingPanel(Trellick::IViewController* pViewController, QWidget* pParent)
    : PanelBase(PanelType::NetworkSetting, pViewController, pParent)
{
    ui.setupUi(this);
    WidgetUtil::SetFormFontSizes(*this);
    InitWidgets();
    SetCustomFontSize();
    // The handlers have to be connected before the first UpdateData, which emits a click signal to
    // bring the proxy widgets into their state.
    InitEventHandling();
    UpdateData(false);
}

void NetworkSettingPanel::OnActivated()
{
    // Reloading drops edits that were typed but not applied.
    UpdateData(false);
}

void NetworkSettingPanel::InitWidgets()
{
}

void NetworkSettingPanel::SetCustomFontSize()
{
    WidgetUtil::SetFontSize(*ui.label, 11);
}

void NetworkSettingPanel::InitEventHandling()
{
    // The handlers take no argument and read the check boxes themselves, so the value carried by
    // the signal does not matter.
    connect(ui.useProxyCheckBox, &QCheckBox::clicked, this, &NetworkSettingPanel::OnUseProxyClicked);
    connect(ui.useSystemProxyCheckBox, &QCheckBox::clicked, this, &NetworkSettingPanel::OnUseSystemProxyClicked);
    connect(ui.applyButton, &QPushButton::clicked, this, &NetworkSettingPanel::ApplySettings);
}

void NetworkSettingPanel::UpdateData(bool save)
{
    SettingsPanelUtil::Guard(*this, [this, save]() {
        if (save)
        {
            StoreWidgets();
            return;
        }
        // Every key is read before a widget changes: a missing key leaves the panel as it was.
        ShowSettings(Trellick::SettingsBuilder::BuildNetworkSettings(Configuration()));
        // setChecked does not emit clicked, so the signal is sent by hand to run
        // OnUseProxyClicked, and through it OnUseSystemProxyClicked. The false is ignored: the box
        // keeps the state just loaded.
        emit ui.useProxyCheckBox->clicked(false);
    });
}

void NetworkSettingPanel::ShowSettings(const Trellick::NetworkSettings& settings)
{
    ui.serverUrlTextEdit->setText(QString::fromStdString(settings.URL));
    ui.userIdTextEdit->setText(QString::fromStdString(settings.UserID));
    ui.passwordTextEdit->setText(QString::fromStdString(settings.Password));
    ui.useProxyCheckBox->setChecked(settings.ProxyUse);
    ui.useSystemProxyCheckBox->setChecked(settings.ProxyUseSystemSetting);
    ui.proxyUrlTextEdit->setText(QString::fromStdString(settings.ProxyHostName));
    ui.proxyUserIdTextEdit->setText(QString::fromStdString(settings.ProxyUserID));
    ui.proxyPasswordTextEdit->setText(QString::fromStdString(settings.ProxyPassword));
}

// Only the fields that have a widget are filled; the port and the FTP fields keep the record's
// defaults. The result is fit for WriteSettings, but not for the controller or for a comparison
// with a record built from the configuration.
Trellick::NetworkSettings NetworkSettingPanel::TakeSettings() const
{
    Trellick::NetworkSettings settings;
    settings.URL = ui.serverUrlTextEdit->text().toStdString();
    settings.UserID = ui.userIdTextEdit->text().toStdString();
    settings.Password = ui.passwordTextEdit->text().toStdString();
    settings.ProxyUse = ui.useProxyCheckBox->isChecked();
    settings.ProxyUseSystemSetting = ui.useSystemProxyCheckBox->isChecked();
    settings.ProxyHostName = ui.proxyUrlTextEdit->text().toStdString();
    settings.ProxyUserID = ui.proxyUserIdTextEdit->text().toStdString();
    settings.ProxyPassword = ui.proxyPasswordTextEdit->text().toStdString();
    return settings;
}

// Every key written here must also be in kShownKeys, since the snapshot puts back only the keys
// listed there. The calls may throw midway, so callers run this inside
// ConfigurationSnapshot::Write.
void NetworkSettingPanel::WriteSettings(const Trellick::NetworkSettings& settings)
{
    Helper::SetValue<const char*>(Configuration(), "Network.Zephrant.URL", settings.URL.c_str());
    Helper::SetValue<const char*>(Configuration(), "Network.Zephrant.UserID", settings.UserID.c_str());
    Helper::SetValue<const char*>(Configuration(), "Network.Zephrant.Password", settings.Password.c_str());
    Helper::SetValue<bool>(Configuration(), "Network.Proxy.Use", settings.ProxyUse);
    Helper::SetValue<bool>(Configuration(), "Network.Proxy.UseSystemSetting", settings.ProxyUseSystemSetting);
    Helper::SetValue<const char*>(Configuration(), "Network.Proxy.HostName", settings.ProxyHostName.c_str());
    Helper::SetValue<const char*>(Configuration(), "Network.Proxy.UserID", settings.ProxyUserID.c_str());
    Helper::SetValue<const char*>(Configuration(), "Network.Proxy.Password", settings.ProxyPassword.c_str());
}

void NetworkSettingPanel::StoreWidgets()
{
    // The widgets are read completely before the first key is written.
    const Trellick::NetworkSettings shown = TakeSettings();
    ConfigurationSnapshot(Configuration(), kShownKeys).Write([&shown]() { WriteSettings(shown); });
}

bool NetworkSettingPanel::IsManualProxy() const
{
    // The host, user and password fields count only in this case; it decides both whether they are
    // enabled and whether they must be filled.
    return ui.useProxyCheckBox->isChecked() && !ui.useSystemProxyCheckBox->isChecked();
}

void NetworkSettingPanel::OnUseProxyClicked()
{
    const bool useProxy = ui.useProxyCheckBox->isChecked();
    // The box is disabled but keeps its check mark, so the earlier choice is back when the proxy
    // is switched on again.
    ui.useSystemProxyCheckBox->setEnabled(useProxy);
    // Runs the other handler, which enables or disables the manual fields and sets the normal
    // indicator colour.
    emit ui.useSystemProxyCheckBox->clicked(false);
    // This has to come after the emit, which would otherwise overwrite the dimmed look. With the
    // proxy off and the system box checked, the handler first sets the bright style and this line
    // replaces it with the dimmed one.
    if (ui.useSystemProxyCheckBox->isChecked())
        ui.useSystemProxyCheckBox->setStyleSheet(useProxy ? kIndicatorOn : kIndicatorDimmed);
}

void NetworkSettingPanel::OnUseSystemProxyClicked()
{
    const bool manual = IsManualProxy();
    for (QWidget* pWidget : std::initializer_list<QWidget*>{ui.proxyUrlTextEdit, ui.proxyUserIdTextEdit,
                                                           ui.proxyPasswordTextEdit, ui.proxyUrlLabel,
                                                           ui.proxyUserIdLabel, ui.proxyPasswordLabel})
        pWidget->setEnabled(manual);
    ui.useSystemProxyCheckBox->setStyleSheet(ui.useSystemProxyCheckBox->isChecked() ? kIndicatorOn : kIndicatorOff);
}

QString NetworkSettingPanel::ValidateInput() const
{
    const bool accountBlank = ui.serverUrlTextEdit->text().isEmpty() || ui.userIdTextEdit->text().isEmpty() ||
                              ui.passwordTextEdit->text().isEmpty();
    // The proxy fields are tested only for a manual proxy, because otherwise they are disabled and
    // the user could not fill them in.
    const bool proxyBlank = IsManualProxy() && (ui.proxyUrlTextEdit->text().isEmpty() ||
                                                ui.proxyUserIdTextEdit->text().isEmpty() ||
                                                ui.proxyPasswordTextEdit->text().isEmpty());
    return accountBlank || proxyBlank ? tr("AccountBlankErrorMsg") : QString();
}

void NetworkSettingPanel::ApplySettings()
{
    // All refusals come before the first write, so a refused Apply leaves the configuration, the
    // file and the controller untouched. Without a controller nothing happens and no box appears.
    Trellick::IAppController* pController = SettingsPanelUtil::GetStoppedController(*this, tr("DownloadRunningApplyErrorMsg"));
    if (pController == nullptr)
        return;
    if (pController->IsShotListUpdating())
    {
        SettingsPanelUtil::ShowError(*this, tr("ShotListUpdatingErrorMsg"));
        return;
    }
    const QString error = ValidateInput();
    if (!error.isEmpty())
    {
        SettingsPanelUtil::ShowError(*this, error);
        return;
    }

    Trellick::NetworkSettings previous;
    Trellick::NetworkSettings applied;
    const bool stored = SettingsPanelUtil::Guard(*this, [this, &previous, &applied]() {
        // Taken before StoreWidgets changes the configuration, as it is what a failed login goes
        // back to.
        previous = Trellick::SettingsBuilder::BuildNetworkSettings(Configuration());
        StoreWidgets();
        // Built anew from the configuration instead of from the widgets, so that it also holds the
        // fields the panel does not show and can be compared with the previous record.
        applied = Trellick::SettingsBuilder::BuildNetworkSettings(Configuration());
    });
    // The snapshot has already taken back a partial write and Guard has shown the error.
    if (!stored)
        return;
    // A failed save is reported by the call and does not stop the login, which works with the
    // values in memory.
    SettingsPanelUtil::SaveConfiguration(*this);

    HRESULT hr = S_OK;
    // Unchanged settings are not handed over again; the login is still tried, with the other
    // argument.
    if (applied == previous)
    {
        hr = pController->Login(true);
    }
    else
    {
        pController->SetNetworkSettings(applied);
        hr = pController->Login(false);
    }
    // Only S_OK keeps the new settings. Another success code shows no box below, but still leads
    // to RestoreSettings.
    if (hr == S_OK)
    {
        SettingsPanelUtil::UpdateMainWindowHeader(*this);
        return;
    }
    // A secure connection refused for the service's certificate is no matter
    // of the account: the box names the host whose certificate is not trusted.
    if (hr == appfw::net::AFW_NETWORK_E_SSL_HANDSHAKE_FAILED)
        SettingsPanelUtil::ShowError(*this, ViewUtil::UntrustedCertificateText(applied.URL));
    else if (FAILED(hr))
        SettingsPanelUtil::ShowError(*this, tr("LoginErrorMsg"));
    RestoreSettings(previous);
}

void NetworkSettingPanel::RestoreSettings(const Trellick::NetworkSettings& previous)
{
    LOG_INFO(ViewContext::GetLogger(), "The previous network settings are restored after the failed login.");
    // The result is not checked: even if the configuration refuses the old values, the controller
    // gets them back below.
    SettingsPanelUtil::Guard(*this, [&previous]() {
        ConfigurationSnapshot(Configuration(), kShownKeys).Write([&previous]() { WriteSettings(previous); });
    });
    if (Trellick::IAppController* pController = ViewContext::GetAppController())
        pController->SetNetworkSettings(previous);
    // The refused settings were already saved to the user file, so it has to be written a second
    // time.
    SettingsPanelUtil::SaveConfiguration(*this);
}
