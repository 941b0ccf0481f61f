/*
 * Runs the web service object end to end and, where a call changes something, checks the effect on
 * the server side. Calls go through m_pService, whose requests leave by m_pClient; Admin then asks
 * the control endpoint what arrived or what is left. Failures are checked by HRESULT and by the
 * source and text of the returned error object. The simulated service has to be reachable for
 * these tests.
 */
#include <string>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "ErrorText.h"
#include "Http/HttpResponseHelper.h"
#include "RealHttpClient.h"
#include "SimulatedService.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "Trellick/SDK/IWebService.h"
#include "WebService/WebService.h"
#include "appfw/net/NetworkErrors.h"

using namespace Trellick::SDK;
using appfw::net::HttpRequestType;

namespace {

// Login, traffic report and shot deletion through the real HTTP client against
// the simulated service.
class LoginSimulatedServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pClient = CreateRealHttpClient();
        // Without a client nothing else in the fixture can work, so the setup stops here and the
        // test body is not run.
        ASSERT_TRUE(m_pClient) << "no Qt HTTP client in libstratum-qt";
        ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(CLSID_WebService, IID_IWebService,
                                                   reinterpret_cast<void**>(&m_pService)));
        ASSERT_EQ(S_OK, m_pService->SetHttpClient(m_pClient));
        ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(Account(SimulatedService::Password())));
    }

    // The password is a parameter so that a test can log in with a wrong one while address and
    // user stay right.
    static NetworkSettings Account(const std::string& password)
    {
        NetworkSettings settings;
        settings.url = SimulatedService::Url();
        settings.userId = SimulatedService::User();
        settings.password = password;
        return settings;
    }

    // A request to the service's test-control endpoint; the reply's body as JSON.
    QJsonDocument Admin(HttpRequestType type, const std::string& path, const std::string& body = std::string())
    {
        // A client of its own keeps the control requests apart from m_pClient, which the service
        // under test uses.
        ComPtr<appfw::net::IHttpClient> pClient = CreateRealHttpClient();
        ComPtr<appfw::net::IHttpRequest> pRequest;
        EXPECT_EQ(S_OK, pClient->CreateRequest(type, &pRequest));
        EXPECT_EQ(S_OK, pRequest->SetURL((SimulatedService::AdminUrl() + path).c_str()));
        pRequest->SetContent(reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
        ComPtr<appfw::net::IHttpResponse> pResponse;
        EXPECT_EQ(S_OK, pClient->SendRequest(pRequest, &pResponse, 0)) << path;
        // A failed send is already recorded by EXPECT; the empty document makes array() and
        // object() empty, so callers run on to their own checks.
        if (!pResponse)
            return QJsonDocument();
        const std::vector<unsigned char> content = appfw::net::HttpResponseHelper::GetContent(pResponse);
        return QJsonDocument::fromJson(
            QByteArray(reinterpret_cast<const char*>(content.data()), static_cast<int>(content.size())));
    }

    ComPtr<appfw::net::IHttpClient> m_pClient;
    ComPtr<IWebService> m_pService;
};

TEST_F(LoginSimulatedServiceTest, LoginRecordsTheServiceVersion)
{
    ComPtr<appfw::IErrorInfo> pError;
    ASSERT_EQ(S_OK, m_pService->Login(&pError)) << ErrorText::Error(pError);
    EXPECT_FALSE(pError);
    // The version is read from the implementation class; the cast relies on CLSID_WebService
    // creating a WebService.
    ComPtr<WebService> pObject(static_cast<WebService*>(m_pService.Get()));
    EXPECT_EQ("2.0", pObject->GetServiceVersion());
}

TEST_F(LoginSimulatedServiceTest, WrongPasswordFailsWithTheAuthenticationCode)
{
    ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(Account(SimulatedService::Password() + "-wrong")));
    ComPtr<appfw::IErrorInfo> pError;
    EXPECT_EQ(appfw::net::AFW_NETWORK_E_AUTHENTICATION_REQUIRED, m_pService->Login(&pError));
    EXPECT_EQ("WebService::Login()", ErrorText::Source(pError));
    // rfind with position 0 can match only at the start, so this is a prefix test; the text after
    // 401 is left open.
    EXPECT_EQ(0u, ErrorText::Error(pError).rfind("[0xA0050016] Failed to send HTTP request. : 401", 0))
        << ErrorText::Error(pError);

    // The right password works again on the same object.
    ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(Account(SimulatedService::Password())));
    EXPECT_EQ(S_OK, m_pService->Login(nullptr));
}

TEST_F(LoginSimulatedServiceTest, TrafficReportArrivesWithItsFormFields)
{
    // The characters &, = and space have a meaning in a form, so the name comes back unchanged
    // only if it was encoded.
    const std::string resourceName = "clip&size=1 #" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    ASSERT_EQ(S_OK, m_pService->SendTrafficReport(1234, "TYPE_API_PROXY_DOWNLOAD", resourceName.c_str(), nullptr));

    int matches = 0;
    // array() returns by value, so the loop keeps the array alive after the temporary document is
    // gone.
    for (const QJsonValue& report : Admin(HttpRequestType::GET, "traffic").array())
    {
        const QJsonObject fields = report.toObject();
        if (fields.value("resourcename").toString().toStdString() != resourceName)
            continue;
        ++matches;
        EXPECT_EQ(3, fields.size());
        // Form fields are text: for a JSON number toString() would give an empty string and fail
        // the check.
        EXPECT_EQ("1234", fields.value("size").toString().toStdString());
        EXPECT_EQ("TYPE_API_PROXY_DOWNLOAD", fields.value("type").toString().toStdString());
    }
    EXPECT_EQ(1, matches);
}

TEST_F(LoginSimulatedServiceTest, DeleteShotRemovesTheShotOnce)
{
    // toInt(-1) gives -1 if the reply has no number, and the next line then stops the test before
    // it deletes anything.
    const int shot = Admin(HttpRequestType::POST, "shots", "{}").object().value("number").toInt(-1);
    ASSERT_GE(shot, 0);

    ComPtr<appfw::IErrorInfo> pError;
    ASSERT_EQ(S_OK, m_pService->DeleteShot(shot, &pError)) << ErrorText::Error(pError);
    const QJsonArray shots = Admin(HttpRequestType::GET, "state").object().value("shots").toArray();
    EXPECT_FALSE(shots.contains(shot));

    // The same id a second time: the 404 shows that the first call really removed the shot.
    EXPECT_EQ(appfw::net::AFW_NETWORK_E_CONTENT_NOT_FOUND, m_pService->DeleteShot(shot, &pError));
    EXPECT_EQ("WebService::DeleteShot()", ErrorText::Source(pError));
    EXPECT_EQ("[0xA0050015] Failed to send HTTP request. : 404 Not Found", ErrorText::Error(pError));
}

} // namespace
