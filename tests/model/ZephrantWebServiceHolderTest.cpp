/*
 * Checks how a holder gets its web service and when it lets go of it: one put in through Set is
 * used untouched, while Connect makes one of its own when there is none, gives it the network
 * settings and logs in. The fixture hands each test a logger that records in memory, so the tests
 * judge Connect by its return code, by the ownership it leaves and by the lines it logged. The
 * login tests use the account of SimulatedService.
 */
#include <string>

#include <gtest/gtest.h>

#include "../sdk/RecordingLogManager.h"
#include "Service/Base/ZephrantWebServiceHolder.h"
#include "SimulatedService.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "comptr.h"

using namespace Trellick::Model::Service;
using Trellick::SDK::IWebService;
using Trellick::SDK::NetworkSettings;

namespace {

class ZephrantWebServiceHolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pLog.Attach(new RecordingLogManager());
        m_pLog->AddRef();
        m_log.SetLogManager(m_pLog, "Test");
    }

    // Matches any part of a message, so a caller can leave out text that varies, such as the error
    // code in front of a login failure.
    bool HasLine(const std::string& text)
    {
        for (const auto& line : m_pLog->Lines())
        {
            if (line.message.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    static NetworkSettings Account(const std::string& password)
    {
        NetworkSettings settings;
        settings.url = SimulatedService::Url();
        settings.userId = SimulatedService::User();
        settings.password = password;
        return settings;
    }

    ComPtr<RecordingLogManager> m_pLog;
    appfw::logging::LoggerHelper m_log;
};

TEST_F(ZephrantWebServiceHolderTest, InjectedWebServiceIsUsedAsItIs)
{
    // A web service without HTTP client: any settings call or login would fail.
    ComPtr<IWebService> pInjected;
    ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(Trellick::SDK::CLSID_WebService, Trellick::SDK::IID_IWebService,
                                               reinterpret_cast<void**>(&pInjected)));
    ZephrantWebServiceHolder holder;
    EXPECT_EQ(S_OK, holder.Set(pInjected));

    EXPECT_EQ(S_OK, holder.Connect(NetworkSettings(), m_log, MODEL_E_NETWORK_SETTINGS));
    EXPECT_EQ(pInjected.Get(), holder.Get());
    EXPECT_FALSE(holder.IsOwned());
    // An empty log shows that Connect took no failing step on the injected web service, although
    // the settings passed were empty.
    EXPECT_TRUE(m_pLog->Lines().empty());

    holder.ReleaseOwned();
    EXPECT_EQ(pInjected.Get(), holder.Get()) << "an injected web service outlives a stop";
    // ReleaseOwned leaves an injected web service in place, so only Set(nullptr) empties the
    // holder here.
    EXPECT_EQ(S_OK, holder.Set(nullptr));
    EXPECT_EQ(nullptr, holder.Get());
}

TEST_F(ZephrantWebServiceHolderTest, RefusedSettingsKeepTheMadeWebServiceForTheNextStart)
{
    // A failureCode of S_OK lets the original error through: empty settings give E_INVALIDARG, the
    // 0x80070057 in the log line. Any other code replaces it in the result, but the log keeps the
    // original.
    const struct
    {
        HRESULT failureCode;
        HRESULT expected;
    } cases[] = {{S_OK, E_INVALIDARG}, {MODEL_E_NETWORK_SETTINGS, MODEL_E_NETWORK_SETTINGS}};
    for (const auto& c : cases)
    {
        ZephrantWebServiceHolder holder;
        EXPECT_EQ(c.expected, holder.Connect(NetworkSettings(), m_log, c.failureCode)); // no URL
        EXPECT_TRUE(HasLine("[0x80070057] Failed to set Zephrant web service network settings."));
        ASSERT_NE(nullptr, holder.Get());
        EXPECT_TRUE(holder.IsOwned());

        // The next start finds a web service and does nothing more.
        IWebService* pMade = holder.Get();
        // The same empty settings now give S_OK, because Connect returns early once a web service
        // is held; only ReleaseOwned makes the next Connect start afresh.
        EXPECT_EQ(S_OK, holder.Connect(NetworkSettings(), m_log, c.failureCode));
        EXPECT_EQ(pMade, holder.Get());

        holder.ReleaseOwned();
        EXPECT_EQ(nullptr, holder.Get());
        EXPECT_FALSE(holder.IsOwned());
    }
}

TEST_F(ZephrantWebServiceHolderTest, LogsInWithTheAccount)
{
    ZephrantWebServiceHolder holder;
    EXPECT_EQ(S_OK, holder.Connect(Account(SimulatedService::Password()), m_log, MODEL_E_NETWORK_SETTINGS));
    EXPECT_TRUE(holder.IsOwned());
    for (const auto& line : m_pLog->Lines())
        ADD_FAILURE() << "unexpected log line: " << line.message;
}

TEST_F(ZephrantWebServiceHolderTest, FailedLoginGivesTheCodeAndLogsTheReason)
{
    ZephrantWebServiceHolder own;
    // Without a third argument the login's own error comes back, not the settings code.
    const HRESULT hr = own.Connect(Account("wrong password"), m_log);
    EXPECT_TRUE(FAILED(hr));
    EXPECT_NE(MODEL_E_NETWORK_SETTINGS, hr);
    EXPECT_TRUE(HasLine("Failed to login Zephrant server."));
    EXPECT_TRUE(own.IsOwned());
    for (const auto& line : m_pLog->Lines())
        EXPECT_EQ(std::string::npos, line.message.find("wrong password")) << "the password is never logged";

    // A fresh holder is needed: the first still owns its web service after the failed login, so a
    // second Connect on it would not log in again.
    ZephrantWebServiceHolder mapped;
    EXPECT_EQ(MODEL_E_NETWORK_SETTINGS, mapped.Connect(Account("wrong password"), m_log, MODEL_E_NETWORK_SETTINGS));
}

} // namespace
