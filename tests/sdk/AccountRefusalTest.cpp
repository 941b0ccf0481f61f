#include <chrono>
#include <string>
#include <thread>

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "OwnSimulatedService.h"
#include "RealHttpClient.h"
#include "SimulatedService.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "appfw/net/NetworkErrors.h"

using namespace Trellick::SDK;
using appfw::net::AFW_NETWORK_E_AUTHENTICATION_REQUIRED;
using appfw::net::HttpRequestType;

namespace {

// A web service logged in to a simulated service of the test's own, whose
// account the service then stops taking (its password changed there).
class AccountRefusalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_server.Url().empty());
        ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(CLSID_WebService, IID_IWebService,
                                                   reinterpret_cast<void**>(&m_pService)));
        ASSERT_EQ(S_OK, m_pService->SetHttpClient(CreateRealHttpClient()));
        ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(Account(SimulatedService::Password())));
        ASSERT_EQ(S_OK, m_pService->Login(nullptr));
        SetServicePassword(kChanged);
    }

    // Another web service of the program, set to the same account.
    static ComPtr<IWebService> AnotherWebService(const NetworkSettings& account)
    {
        ComPtr<IWebService> pService;
        EXPECT_EQ(S_OK, TrellickSDK_CreateInstance(CLSID_WebService, IID_IWebService,
                                                   reinterpret_cast<void**>(&pService)));
        EXPECT_EQ(S_OK, pService->SetHttpClient(CreateRealHttpClient()));
        EXPECT_EQ(S_OK, pService->SetNetworkSettings(account));
        return pService;
    }

    void AddFault(const std::string& rule)
    {
        ASSERT_FALSE(m_server.AdminJson(HttpRequestType::POST, "faults",
                                        QJsonDocument(QJsonObject{{"rule", QString::fromStdString(rule)}})
                                            .toJson(QJsonDocument::Compact)
                                            .toStdString())
                         .isEmpty());
    }

    NetworkSettings Account(const std::string& password) const
    {
        NetworkSettings settings;
        settings.url = m_server.Url();
        settings.userId = SimulatedService::User();
        settings.password = password;
        return settings;
    }

    void SetServicePassword(const std::string& password)
    {
        ASSERT_FALSE(
            m_server.AdminJson(HttpRequestType::POST, "password", "{\"password\": \"" + password + "\"}").isEmpty());
    }

    // The requests that reached the service: the refused ones and the others.
    int Arrived()
    {
        const QByteArray journal = m_server.Admin(HttpRequestType::GET, "journal");
        return journal.count('\n');
    }

    static constexpr const char* kChanged = "changed-on-the-service";
    // The pause between two offers of a refused account, as between two
    // tries of a failed login.
    static constexpr std::chrono::seconds kLoginPause{5};
    OwnSimulatedService m_server;
    ComPtr<IWebService> m_pService;
};

// Once refused, the account is not offered again within the pause: the web
// service's requests fail at once with the refusal, nothing sent, whatever
// operation asks; settings given anew offer it again at once.
TEST_F(AccountRefusalTest, ARefusedAccountIsNotOfferedAgainWithinThePauseButNewSettingsOfferItAtOnce)
{
    const auto refusedAt = std::chrono::steady_clock::now();
    ASSERT_EQ(AFW_NETWORK_E_AUTHENTICATION_REQUIRED, m_pService->Login(nullptr));
    const int arrived = Arrived();
    ASSERT_GT(arrived, 0);

    ComPtr<IDataElementList> pList;
    EXPECT_EQ(AFW_NETWORK_E_AUTHENTICATION_REQUIRED, m_pService->Login(nullptr));
    EXPECT_EQ(AFW_NETWORK_E_AUTHENTICATION_REQUIRED,
              m_pService->GetClipList(nullptr, 1001, &pList, nullptr));
    // The rule holds only within the pause; a machine slow enough to spend
    // it between two calls shows nothing about it.
    if (std::chrono::steady_clock::now() - refusedAt < kLoginPause)
    {
        EXPECT_EQ(arrived, Arrived()) << "a request within the pause reached the service";
    }

    ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(Account(kChanged)));
    EXPECT_EQ(S_OK, m_pService->Login(nullptr));
}

// The account taken again by the service (unlocked, its password set back)
// is found by the first request after the pause, however often the program
// asks meanwhile; until then each pause offers the account once.
TEST_F(AccountRefusalTest, AnAccountTakenAgainIsFoundAfterThePause)
{
    const auto refusedAt = std::chrono::steady_clock::now();
    ASSERT_EQ(AFW_NETWORK_E_AUTHENTICATION_REQUIRED, m_pService->Login(nullptr));
    SetServicePassword(SimulatedService::Password());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    HRESULT hr = AFW_NETWORK_E_AUTHENTICATION_REQUIRED;
    int tries = 0;
    while (hr == AFW_NETWORK_E_AUTHENTICATION_REQUIRED && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        hr = m_pService->Login(nullptr);
        ++tries;
    }
    EXPECT_EQ(S_OK, hr) << "after " << tries << " tries";
    EXPECT_GE(std::chrono::steady_clock::now() - refusedAt, kLoginPause) << "offered again within the pause";
}

// The account is the program's, not one web service's: once refused, no web
// service set to it offers it within the pause.
TEST_F(AccountRefusalTest, OneRefusalHoldsForEveryWebServiceOfTheAccount)
{
    ComPtr<IWebService> pOther = AnotherWebService(Account(SimulatedService::Password()));
    const auto refusedAt = std::chrono::steady_clock::now();
    ASSERT_EQ(AFW_NETWORK_E_AUTHENTICATION_REQUIRED, m_pService->Login(nullptr));
    const int arrived = Arrived();
    EXPECT_EQ(AFW_NETWORK_E_AUTHENTICATION_REQUIRED, pOther->Login(nullptr));
    if (std::chrono::steady_clock::now() - refusedAt < kLoginPause)
    {
        EXPECT_EQ(arrived, Arrived()) << "another web service offered the refused account within the pause";
    }
}

// What is not the account's refusal leaves the account free: one 401 that
// does not hold when the account is asked again at once, and a 401 from
// another host that a request was redirected to (the account is not offered
// there).
TEST_F(AccountRefusalTest, ARefusalThatIsNotTheAccountsLeavesItFree)
{
    SetServicePassword(SimulatedService::Password());
    OwnSimulatedService elsewhere;
    ASSERT_FALSE(elsewhere.Url().empty());
    const struct
    {
        const char* name;
        std::string rule;
        HRESULT clipList;
    } cases[] = {
        {"one refusal", "GET rest/shots/1001/atom=refuse@1", S_OK},
        {"another host", "GET rest/shots/1001/atom=moved:" + elsewhere.Url() + "rest/shots/1001/atom@1",
         appfw::net::AFW_NETWORK_E_CONTENT_ACCESS_DENIED},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AddFault(c.rule);
        ComPtr<IDataElementList> pList;
        EXPECT_EQ(c.clipList, m_pService->GetClipList(nullptr, 1001, &pList, nullptr));
        const int arrived = Arrived();
        EXPECT_EQ(S_OK, m_pService->Login(nullptr));
        EXPECT_LT(arrived, Arrived()) << "the login was not sent";
    }
}

} // namespace
