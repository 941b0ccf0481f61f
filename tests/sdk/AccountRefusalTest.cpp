#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "OwnSimulatedService.h"
#include "RealHttpClient.h"
#include "SimulatedService.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "WebService/AccountGate.h"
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
    if (std::chrono::steady_clock::now() - refusedAt < AccountGate::RefusalPause)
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
}

} // namespace
