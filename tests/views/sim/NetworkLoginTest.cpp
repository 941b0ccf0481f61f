/*
 * Drives the network settings panel against the simulated service through a real application
 * controller, so a login runs from the Apply button to the service's answer. The fixture takes the
 * account from SimulatedService. A test stores a starting account in the shared Config::Target,
 * types into the panel and presses Apply. It then checks the recorded message boxes, the header
 * updates, the shared configuration and the user file. Both tests call Store before Panel() first
 * builds the panel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "Application.h"
#include "Controller/AppController.h"
#include "FakeViewController.h"
#include "HeaderWindow.h"
#include "MessageBoxRecorder.h"
#include "Settings/Config.h"
#include "Settings/ConfigurationHelper.h"
#include "SimulatedService.h"
#include "TestConfiguration.h"
#include "TestViewContext.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "View/Settings/NetworkSettingPanel.h"
#include "appfw/AppFramework.h"
#include "appfw/net/IHttpClient.h"

namespace {

using Helper = appfw::config::ConfigurationHelper;

// The views' context with the application controller itself, whose web
// service talks to the simulated service through the framework's HTTP client.
class ControllerViewContext : public TestViewContext
{
public:
    ControllerViewContext()
    {
        ComPtr<appfw::net::IHttpClient> pClient;
        AppFramework_CreateInstance(appfw::net::CLSID_QtHttpClient, appfw::net::IID_IHttpClient,
                                    reinterpret_cast<void**>(&pClient));
        ComPtr<Trellick::SDK::IWebService> pService;
        TrellickSDK_CreateInstance(Trellick::SDK::CLSID_WebService, Trellick::SDK::IID_IWebService,
                                   reinterpret_cast<void**>(&pService));
        EXPECT_TRUE(pClient && pService);
        pService->SetHttpClient(pClient);
        // The panel's Apply needs the web service alone.
        m_pController = std::make_unique<AppController>(&m_view);
        m_pController->SetInterface(pService.Get());
    }

    Trellick::IAppController* GetAppController() override { return m_pController.get(); }

    // Declared before m_pController, which is given its address: members are destroyed in reverse
    // order, so the view outlives the controller.
    FakeViewController m_view;
    std::unique_ptr<AppController> m_pController;
};

class NetworkLoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A throw from Url() is a fatal failure here, and GoogleTest then skips the test body.
        ASSERT_NO_THROW(m_url = SimulatedService::Url());
        m_user = SimulatedService::User();
        m_password = SimulatedService::Password();
    }

    static void Store(const std::string& url, const std::string& user, const std::string& password)
    {
        auto* pConfiguration = Trellick::Configuration::Config::Target.Get();
        Helper::SetValue<const char*>(pConfiguration, "Network.Zephrant.URL", url.c_str());
        Helper::SetValue<const char*>(pConfiguration, "Network.Zephrant.UserID", user.c_str());
        Helper::SetValue<const char*>(pConfiguration, "Network.Zephrant.Password", password.c_str());
    }
    // Built on first use rather than with the fixture, which leaves room for Store to run first.
    // Later calls return the same panel, so the typed text is still there when Apply clicks.
    NetworkSettingPanel& Panel()
    {
        if (m_pPanel == nullptr)
            m_pPanel = new NetworkSettingPanel(nullptr, &m_window);
        return *m_pPanel;
    }
    // The box is found by its Qt object name. It must name a QLineEdit of the panel, as findChild
    // answers null otherwise.
    void Type(const char* box, const std::string& text)
    {
        Panel().findChild<QLineEdit*>(box)->setText(QString::fromStdString(text));
    }
    // The tests check the outcome straight afterwards without processing events, so they rely on
    // the work being finished when click() returns.
    void Apply() { Panel().findChild<QPushButton*>("applyButton")->click(); }
    // The account of the user file, read back through the program's loader.
    std::string FilePassword(std::string& user)
    {
        // A fresh configuration, so the values come from the file and not from Config::Target in
        // memory.
        ComPtr<appfw::config::IConfiguration> pFile;
        AppFramework_CreateInstance(appfw::config::CLSID_Configuration, appfw::config::IID_IConfiguration,
                                    reinterpret_cast<void**>(&pFile));
        std::string error;
        EXPECT_EQ(Application::LoadConfigurationFile(m_context.UserFile().c_str(), pFile, error), S_OK) << error;
        user = Helper::GetValue<std::string>(pFile, "Network.Zephrant.UserID");
        return Helper::GetValue<std::string>(pFile, "Network.Zephrant.Password");
    }
    QByteArray FileText()
    {
        QFile file(QString::fromStdString(m_context.UserFile()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    std::string m_url;
    std::string m_user;
    std::string m_password;
    TestConfiguration m_configuration;
    ControllerViewContext m_context;
    MessageBoxRecorder m_boxes;
    HeaderWindow m_window;
    NetworkSettingPanel* m_pPanel = nullptr;
};

// The service refuses the typed password: the file keeps the old one, enciphered, and the user is told why.
TEST_F(NetworkLoginTest, WrongPasswordKeepsTheOldAccount)
{
    Store(m_url, m_user, m_password);
    Type("passwordTextEdit", "not-" + m_password);
    Apply();

    // Fatal, because the next line indexes the first box.
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text, "Failed to login.\nCheck the URL, user ID and password.");
    EXPECT_TRUE(m_window.m_updates.empty());
    EXPECT_EQ(Helper::GetValue<std::string>(Trellick::Configuration::Config::Target.Get(), "Network.Zephrant.Password"),
              m_password);
    std::string user;
    EXPECT_EQ(FilePassword(user), m_password);
    // The typed password contains the old one, so this one search rules out both in plain text.
    EXPECT_FALSE(FileText().contains(m_password.c_str()));
    EXPECT_EQ(m_context.m_view.m_clearCalls, 1) << "the status list is reset after the login";
}

// The service accepts the new account: it is stored, enciphered, and the header shows it.
TEST_F(NetworkLoginTest, AcceptedAccountIsSavedEnciphered)
{
    // A made-up old account: finding the service's user and password in the file later shows that
    // Apply wrote them.
    Store(m_url, "someone-else", "old-password");
    Type("userIdTextEdit", m_user);
    Type("passwordTextEdit", m_password);
    Apply();

    EXPECT_TRUE(m_boxes.m_boxes.empty());
    // Exactly one header refresh, called with save as false.
    EXPECT_EQ(m_window.m_updates, std::vector<bool>{false});
    std::string user;
    EXPECT_EQ(FilePassword(user), m_password);
    EXPECT_EQ(user, m_user);
    EXPECT_FALSE(FileText().contains(m_password.c_str()));
    EXPECT_TRUE(FileText().contains(m_user.c_str()));
}

} // namespace
