/*
 * Drives the network settings panel as a user would: fill the boxes, press the apply button, then
 * look at the message boxes, the stored configuration, the calls recorded by the fake controller,
 * the number of saves and the updates reported to the window. Each test puts its account or
 * setting in the configuration before it first calls Panel(), so that the boxes start from it.
 * Pressing apply runs through refusals first, then the login with the entered settings, and a
 * failed login brings the old settings back.
 */
#include "SettingsPanelFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "View/Settings/NetworkSettingPanel.h"

namespace {

// The expected style sheets of the system proxy check box: ticked and enabled, ticked but
// disabled, and not ticked. They are compared as whole strings, so spacing and letter case count.
constexpr char kOn[] = "QCheckBox::indicator {background-color: #E60000; border: 1.5px solid #E60000;}";
constexpr char kDimmed[] = "QCheckBox::indicator {background-color: #7f0606; border: 1.5px solid #7f0606;}";
constexpr char kOff[] = "QCheckBox::indicator {background-color: #1A1A1A; border: 1.5px solid #808080;}";

class NetworkSettingPanelTest : public SettingsPanelFixture<NetworkSettingPanel>
{
protected:
    // Set as the program sets them: the password keeps its mark for encryption.
    static void StoreAccount(const char* url, const char* user, const char* password)
    {
        using Helper = appfw::config::ConfigurationHelper;
        Helper::SetValue<const char*>(Configuration(), "Network.Zephrant.URL", url);
        Helper::SetValue<const char*>(Configuration(), "Network.Zephrant.UserID", user);
        Helper::SetValue<const char*>(Configuration(), "Network.Zephrant.Password", password);
    }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    void Apply() { Find<QPushButton>("applyButton")->click(); }
    // Gives the common state of the six widgets. If only some were enabled, all would be false and
    // any true; the comparison then fails the test and the result is false.
    bool ManualProxyEnabled()
    {
        bool all = true;
        bool any = false;
        for (const char* name : {"proxyUrlTextEdit", "proxyUserIdTextEdit", "proxyPasswordTextEdit", "proxyUrlLabel",
                                 "proxyUserIdLabel", "proxyPasswordLabel"})
        {
            all = all && Find(name)->isEnabled();
            any = any || Find(name)->isEnabled();
        }
        EXPECT_EQ(all, any) << "the proxy boxes and labels change together";
        return all;
    }
};

TEST_F(NetworkSettingPanelTest, ProxyEnablingRules)
{
    // The system proxy is chosen but the proxy as a whole is off, so its check box is ticked,
    // disabled and dimmed at once.
    m_configuration.Override("Network.Proxy.UseSystemSetting", "bool", "true");
    Panel();
    auto* pSystem = Find<QCheckBox>("useSystemProxyCheckBox");
    EXPECT_TRUE(pSystem->isChecked());
    EXPECT_FALSE(pSystem->isEnabled());
    EXPECT_EQ(pSystem->styleSheet(), kDimmed);
    EXPECT_FALSE(ManualProxyEnabled());

    // Switching the proxy on frees the system proxy check box. It is still ticked, so the manual
    // boxes stay disabled until it is cleared.
    Find<QCheckBox>("useProxyCheckBox")->click();
    EXPECT_TRUE(pSystem->isEnabled());
    EXPECT_EQ(pSystem->styleSheet(), kOn);
    EXPECT_FALSE(ManualProxyEnabled());
    pSystem->click();
    EXPECT_TRUE(ManualProxyEnabled());
    EXPECT_EQ(pSystem->styleSheet(), kOff);
    EXPECT_EQ(Edit("passwordTextEdit")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Edit("proxyPasswordTextEdit")->echoMode(), QLineEdit::Password);
}

TEST_F(NetworkSettingPanelTest, RefusalsChangeNothing)
{
    // The first row sets both flags and expects the download text, so that check comes before the
    // one for the list update. The last two rows share one text, whether the account's or the
    // proxy's password is the empty one.
    const struct
    {
        const char* name;
        bool downloading, updating;
        const char* password;
        bool manualProxy;
        const char* proxyPassword;
        const char* text;
    } cases[] = {
        {"downloading", true, true, "pw", false, "", "Cannot be set because the download is in progress. \n"
                                                       "Please stop the download and then set it again."},
        {"list updating", false, true, "pw", false, "",
         "Cannot be set because the display shot list is being updated.\n"
         "Check the completion of the update on the \"Status Monitor\"."},
        {"empty password", false, false, "", false, "", "Account infomation is Empty.\nPlease Check Text Box."},
        {"empty proxy password", false, false, "pw", true, "", "Account infomation is Empty.\nPlease Check Text Box."},
    };
    StoreAccount("http://old/", "old", "old-pw");
    Panel();
    for (const auto& c : cases)
    {
        m_boxes.m_boxes.clear();
        // Loads the boxes from the configuration again, so the input left by the row before does
        // not count.
        Panel().OnActivated();
        Controller().m_isDownloadRunning = c.downloading;
        Controller().m_isShotListUpdating = c.updating;
        // Differs from the stored URL, so that a refusal which stored anything would be noticed
        // below.
        Edit("serverUrlTextEdit")->setText("http://new/");
        Edit("passwordTextEdit")->setText(c.password);
        if (c.manualProxy)
        {
            // A click toggles, and this one runs in the last row only. The proxy is therefore
            // still on after the loop, which the final part relies on.
            Find<QCheckBox>("useProxyCheckBox")->click();
            Edit("proxyUrlTextEdit")->setText("proxy");
            Edit("proxyUserIdTextEdit")->setText("puser");
            Edit("proxyPasswordTextEdit")->setText(c.proxyPassword);
        }
        Apply();
        EXPECT_EQ(BoxTexts(), std::vector<QString>{c.text}) << c.name;
        EXPECT_EQ(Stored<std::string>("Network.Zephrant.URL"), "http://old/") << c.name;
        EXPECT_EQ(Edit("serverUrlTextEdit")->text(), "http://new/") << "the input stays: " << c.name;
    }
    // Checked once for all the rows: none of the refusals may reach the login or a save.
    EXPECT_TRUE(Controller().m_logins.empty());
    EXPECT_EQ(m_context.m_saves, 0);

    // With the system proxy the proxy boxes are not examined.
    Controller().m_isDownloadRunning = false;
    Controller().m_isShotListUpdating = false;
    // The proxy password is still empty from the last row. Choosing the system proxy is the one
    // change to the input, and it is enough for Apply() to go through.
    Find<QCheckBox>("useSystemProxyCheckBox")->click();
    m_boxes.m_boxes.clear();
    Apply();
    EXPECT_TRUE(m_boxes.m_boxes.empty());
    // The recorded flag is false for a login with changed settings, and true when nothing was
    // changed, as in the next test.
    EXPECT_EQ(Controller().m_logins, std::vector<bool>{false});
}

TEST_F(NetworkSettingPanelTest, UnchangedSettingsOnlyLogIn)
{
    StoreAccount("http://svc/", "demo", "pw");
    Panel();
    Apply();
    EXPECT_EQ(Controller().m_logins, std::vector<bool>{true});
    // Unchanged settings are not handed to the controller again, yet the window is still told to
    // update.
    EXPECT_TRUE(Controller().m_networkSettings.empty());
    EXPECT_EQ(m_window.m_updates, std::vector<bool>{false});
}

TEST_F(NetworkSettingPanelTest, AcceptedAccountIsStored)
{
    StoreAccount("http://svc/", "demo", "old-pw");
    Panel();
    Edit("passwordTextEdit")->setText("new-pw");
    Edit("proxyUrlTextEdit")->setText("proxy.local"); // proxy off: not examined, still saved
    Apply();
    EXPECT_TRUE(m_boxes.m_boxes.empty());
    // Guards the index below. One entry also means that the accepted account was set once and not
    // rolled back.
    ASSERT_EQ(Controller().m_networkSettings.size(), 1u);
    EXPECT_EQ(Controller().m_networkSettings[0].Password, "new-pw");
    // The test enters no port, so this one comes from the configuration and is passed on with the
    // rest.
    EXPECT_EQ(Controller().m_networkSettings[0].ProxyPortNumber, 8080);
    EXPECT_EQ(Controller().m_logins, std::vector<bool>{false});
    EXPECT_EQ(Stored<std::string>("Network.Zephrant.Password"), "new-pw");
    EXPECT_EQ(Stored<std::string>("Network.Proxy.HostName"), "proxy.local");
    EXPECT_EQ(m_window.m_updates, std::vector<bool>{false});
    EXPECT_EQ(m_context.m_saves, 1);
    const auto file = UserFile();
    // In the running configuration the password can be read back as entered, while the file holds
    // it in another form, with its encryption mark kept.
    EXPECT_TRUE(file.at("Network.Zephrant.Password")["encrypt"].toBool());
    EXPECT_NE(file.at("Network.Zephrant.Password")["value"].toString(), "new-pw");
}

// A refused login puts the old account back everywhere but in the boxes.
TEST_F(NetworkSettingPanelTest, RefusedLoginRestoresTheOldAccount)
{
    StoreAccount("http://svc/", "demo", "old-pw");
    Panel();
    Edit("passwordTextEdit")->setText("wrong-pw");
    // The cast is needed because the literal does not fit a signed 32-bit number. Its top bit is
    // set, which marks an HRESULT as a failure.
    Controller().m_loginResult = static_cast<HRESULT>(0xA0050191u);
    Apply();
    EXPECT_EQ(BoxTexts(), std::vector<QString>{"Failed to login.\nCheck the URL, user ID and password."});
    // The new account is set for the attempt, and the old one is set again after the refusal, in
    // this order.
    ASSERT_EQ(Controller().m_networkSettings.size(), 2u);
    EXPECT_EQ(Controller().m_networkSettings[0].Password, "wrong-pw");
    EXPECT_EQ(Controller().m_networkSettings[1].Password, "old-pw");
    EXPECT_EQ(Stored<std::string>("Network.Zephrant.Password"), "old-pw");
    // The configuration is saved twice as well, so the file does not keep the refused password.
    EXPECT_EQ(m_context.m_saves, 2);
    EXPECT_TRUE(m_window.m_updates.empty());
    // The typed password stays in the box so that it can be corrected. Only the next activation
    // replaces it with the stored one.
    EXPECT_EQ(Edit("passwordTextEdit")->text(), "wrong-pw");
    Panel().OnActivated();
    EXPECT_EQ(Edit("passwordTextEdit")->text(), "old-pw");

    // Neither password may turn up in the log, although both went through the panel in this test.
    for (const std::string& line : m_context.m_recordingLogger.GetMessages())
    {
        EXPECT_EQ(line.find("old-pw"), std::string::npos) << line;
        EXPECT_EQ(line.find("wrong-pw"), std::string::npos) << line;
    }
}

// A service whose certificate is not trusted: the box says so, for its host,
// instead of blaming the account.
TEST_F(NetworkSettingPanelTest, UntrustedCertificateIsNamedWithItsHost)
{
    StoreAccount("http://svc/", "demo", "old-pw");
    Panel();
    // Has a port and a path, and the message must show neither: only secure.example is left of it.
    Edit("serverUrlTextEdit")->setText("https://secure.example:8443/zephrant/");
    // A different failure code from the one in the test above, and it alone selects the other
    // text.
    Controller().m_loginResult = static_cast<HRESULT>(0xA0050006u);
    Apply();
    EXPECT_EQ(BoxTexts(), std::vector<QString>{"Failed to login.\nThe certificate of the service secure.example is "
                                               "not trusted."});
    // The old account comes back after this failure too.
    EXPECT_EQ(Stored<std::string>("Network.Zephrant.URL"), "http://svc/");
}

} // namespace
