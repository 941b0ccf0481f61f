#pragma once

#include <gtest/gtest.h>

#include "RealHttpClient.h"
#include "SimulatedService.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/NetworkSettings.h"
#include "Trellick/SDK/TrellickSDK.h"

// Tests of the web service through the real HTTP client against the
// simulated service, with the service's account set.
class SimulatedServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pClient = CreateRealHttpClient();
        ASSERT_TRUE(m_pClient);
        ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(Trellick::SDK::CLSID_WebService, Trellick::SDK::IID_IWebService,
                                                   reinterpret_cast<void**>(&m_pService)));
        ASSERT_EQ(S_OK, m_pService->SetHttpClient(m_pClient));
        Trellick::SDK::NetworkSettings settings;
        settings.url = ServiceUrl();
        settings.userId = SimulatedService::User();
        settings.password = SimulatedService::Password();
        ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(settings));
    }

    // The service the web service talks to: the one the test programs share,
    // unless a fixture has one of its own.
    virtual std::string ServiceUrl() const { return SimulatedService::Url(); }

    ComPtr<appfw::net::IHttpClient> m_pClient;
    ComPtr<Trellick::SDK::IWebService> m_pService;
};
