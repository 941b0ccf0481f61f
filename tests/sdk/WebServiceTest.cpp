#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include "FakeHttpClient.h"
#include "RealHttpClient.h"
#include "RecordingLogManager.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "WebService/RequestConventions.h"
#include "WebService/WebService.h"
#include "appfw/ModuleExports.h"
#include "appfw/StringBuffer.h"

using namespace Trellick::SDK;
using appfw::net::HttpRequestType;
using appfw::net::IHttpRequest;

namespace {

NetworkSettings Settings(const std::string& url)
{
    NetworkSettings settings;
    settings.url = url;
    settings.userId = "crew";
    settings.password = "secret";
    return settings;
}

NetworkSettings ManualProxy(const std::string& host, int port, const std::string& user)
{
    NetworkSettings settings = Settings("https://service.example/api");
    settings.useProxy = true;
    settings.proxyHost = host;
    settings.proxyPort = port;
    settings.proxyUserId = user;
    return settings;
}

std::string UrlOf(IHttpRequest* pRequest)
{
    int length = 0;
    pRequest->GetURL(nullptr, 0, &length);
    std::string url(static_cast<size_t>(length) + 1, '\0');
    pRequest->GetURL(&url[0], length, nullptr);
    url.resize(static_cast<size_t>(length));
    return url;
}

class WebServiceTest : public ::testing::Test
{
protected:
    WebServiceTest() : m_pService(new WebService()), m_pClient(new FakeHttpClient()) {}

    std::string RequestUrl(const char* path, bool absoluteUrl = false)
    {
        ComPtr<IHttpRequest> pRequest;
        EXPECT_EQ(S_OK, m_pService->CreateHttpRequest(HttpRequestType::GET, path, absoluteUrl, &pRequest));
        return pRequest ? UrlOf(pRequest) : std::string();
    }

    ComPtr<WebService> m_pService;
    ComPtr<FakeHttpClient> m_pClient;
};

TEST(SdkModuleTest, ClassTableCreatesTheWebService)
{
    ASSERT_GE(g_numOfTemplates, 1);
    EXPECT_STREQ("Web Service", g_templates[0].m_name);
    EXPECT_EQ(CLSID_WebService, *g_templates[0].m_pClsid);

    ComPtr<IWebService> pService;
    ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(CLSID_WebService, IID_IWebService, reinterpret_cast<void**>(&pService)));
    ComPtr<IUnknown> pUnknown;
    EXPECT_EQ(S_OK, pService.As(IID_IUnknown, pUnknown));
    ComPtr<IKeyValueCollection> pWrong;
    EXPECT_EQ(E_NOINTERFACE, pService.As(IID_IKeyValueCollection, pWrong));
    EXPECT_FALSE(pWrong);
    pService.Reset();
    pUnknown.Reset();

    void* pOut = &pOut;
    EXPECT_EQ(E_NOINTERFACE, TrellickSDK_CreateInstance(CLSID_WebService, IID_IKeyValueCollection, &pOut));
    EXPECT_EQ(nullptr, pOut);
    EXPECT_EQ(S_OK, DllCanUnloadNow()) << "a refused object is still alive";
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, TrellickSDK_CreateInstance(IID_IWebService, IID_IWebService, &pOut));
}

TEST_F(WebServiceTest, RefusedSettingsKeepThePreviousOnes)
{
    ASSERT_EQ(S_OK, m_pService->SetHttpClient(m_pClient));
    ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(Settings("https://one.example/api")));

    const NetworkSettings refused[] = {
        Settings(""),
        ManualProxy("proxy", 0, "user"),
        ManualProxy("proxy", -1, "user"),
        ManualProxy("proxy", 65536, "user"),
        ManualProxy("", 8080, "user"),
        ManualProxy("proxy", 8080, ""),
    };
    for (const NetworkSettings& settings : refused)
    {
        EXPECT_EQ(E_INVALIDARG, m_pService->SetNetworkSettings(settings))
            << settings.url << " " << settings.proxyHost << ":" << settings.proxyPort;
    }
    EXPECT_EQ("https://one.example/api", m_pService->GetNetworkSettings().url);
    EXPECT_FALSE(m_pService->GetNetworkSettings().useProxy);
    EXPECT_EQ("https://one.example/api/rest/services", RequestUrl("/rest/services"));
}

TEST_F(WebServiceTest, ProxyFieldsAreCheckedOnlyForAManualProxy)
{
    NetworkSettings accepted[] = {
        ManualProxy("proxy", 1, "user"),
        ManualProxy("proxy", 65535, "user"),
        ManualProxy("", 0, ""),
        ManualProxy("proxy", 70000, ""),
    };
    accepted[1].proxyPassword.clear();
    accepted[2].useSystemProxy = true;
    accepted[3].useProxy = false;
    for (const NetworkSettings& settings : accepted)
    {
        EXPECT_EQ(S_OK, m_pService->SetNetworkSettings(settings)) << settings.proxyHost << ":" << settings.proxyPort;
        EXPECT_EQ(settings.proxyPort, m_pService->GetNetworkSettings().proxyPort);
    }
}

TEST_F(WebServiceTest, RelativePathsJoinTheBaseUrlWithOneSlash)
{
    ASSERT_EQ(S_OK, m_pService->SetHttpClient(m_pClient));
    const struct
    {
        const char* base;
        const char* path;
        const char* url;
    } cases[] = {
        {"http://h/", "/rest/shots/atom", "http://h/rest/shots/atom"},
        {"http://h", "rest/x", "http://h/rest/x"},
        {"http://h//", "/x", "http://h//x"},
        {"http://h/api", "/rest/services", "http://h/api/rest/services"},
        {"http://h/api/", "rest/services", "http://h/api/rest/services"},
        {"http://h/api/", "/rest/services", "http://h/api/rest/services"},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(Settings(c.base)));
        EXPECT_EQ(c.url, RequestUrl(c.path)) << c.base << " + " << c.path;
    }
    EXPECT_EQ("http://other.example/ftproot/a.mp4", RequestUrl("http://other.example/ftproot/a.mp4", true));
}

TEST_F(WebServiceTest, OperationsWithoutClientAnswerNotOpen)
{
    appfw::IErrorInfo* pError = reinterpret_cast<appfw::IErrorInfo*>(0x1);
    EXPECT_EQ(AFW_E_NOT_OPEN, m_pService->Login(&pError));
    EXPECT_EQ(AFW_E_NOT_OPEN, m_pService->SendTrafficReport(1, "TYPE", nullptr, &pError));
    EXPECT_EQ(AFW_E_NOT_OPEN, m_pService->DeleteShot(1, &pError));
    EXPECT_EQ(reinterpret_cast<appfw::IErrorInfo*>(0x1), pError);
    EXPECT_EQ(AFW_E_NOT_OPEN, m_pService->CreateFileDownloader(nullptr));
    EXPECT_EQ(AFW_E_NOT_OPEN, m_pService->CreateFileUploader(nullptr));

    // Dropping the client empties the object; collections need none.
    ASSERT_EQ(S_OK, m_pService->SetHttpClient(m_pClient));
    ASSERT_EQ(S_OK, m_pService->SetHttpClient(nullptr));
    EXPECT_EQ(AFW_E_NOT_OPEN, m_pService->Login(nullptr));
    EXPECT_TRUE(m_pClient->Sent().empty());
    ComPtr<IKeyValueCollection> pCollection;
    EXPECT_EQ(S_OK, m_pService->CreateKeyValueCollection(&pCollection));
    EXPECT_EQ(0, pCollection->GetCount());
    EXPECT_EQ(E_POINTER, m_pService->CreateKeyValueCollection(nullptr));
}

TEST_F(WebServiceTest, KeyValuePairsBecomeQueryParameters)
{
    ASSERT_EQ(S_OK, m_pService->SetHttpClient(m_pClient));
    ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(Settings("http://127.0.0.1/")));
    ComPtr<IKeyValueCollection> pQuery;
    ASSERT_EQ(S_OK, m_pService->CreateKeyValueCollection(&pQuery));
    for (auto pair : {std::make_pair("user", "u1"), std::make_pair("maximum", "5"), std::make_pair("lastupdate", "x"),
                      std::make_pair("empty", ""), std::make_pair("media", "m")})
        ASSERT_EQ(S_OK, pQuery->Add(pair.first, pair.second));

    ComPtr<IHttpRequest> pRequest = m_pService->NewRequest(HttpRequestType::GET, "/rest/shots/atom");
    RequestConventions::AddQueryParams(pRequest, pQuery);
    RequestConventions::AddQueryParams(pRequest, nullptr);
    const std::atomic<unsigned long long> noCancel{0};
    RequestConventions::Send(m_pClient, pRequest, 0, RequestStop(noCancel));

    ASSERT_EQ(1u, m_pClient->Sent().size());
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ((Pairs{{"media", "m"}, {"user", "u1"}}), m_pClient->Sent()[0].queryParams);
}

TEST_F(WebServiceTest, SettingsReachTheClientWhicheverComesFirst)
{
    NetworkSettings settings = ManualProxy("proxy.example", 3128, "proxyuser");
    settings.proxyPassword = "proxypass";
    ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(settings));

    ComPtr<appfw::net::IHttpClient> pClient = CreateRealHttpClient();
    ASSERT_TRUE(pClient) << "no Qt HTTP client in libstratum-qt";
    ASSERT_EQ(S_OK, m_pService->SetHttpClient(pClient));

    ComPtr<appfw::net::INetworkCredential> pCredential;
    ASSERT_EQ(S_OK, pClient->GetCredential(&pCredential));
    using appfw::net::INetworkCredential;
    EXPECT_EQ("crew", ReadText(pCredential.Get(), &INetworkCredential::GetUserID));
    EXPECT_EQ("secret", ReadText(pCredential.Get(), &INetworkCredential::GetPassword));
    EXPECT_EQ("https://service.example/api", ReadText(pCredential.Get(), &INetworkCredential::GetServiceURL));

    ComPtr<appfw::net::INetworkProxySettings> pProxy;
    ASSERT_EQ(S_OK, pClient->GetProxySettings(&pProxy));
    using appfw::net::INetworkProxySettings;
    bool flag = false;
    EXPECT_EQ(S_OK, pProxy->GetUseProxy(&flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(S_OK, pProxy->GetUseSystemProxy(&flag));
    EXPECT_FALSE(flag);
    int port = 0;
    EXPECT_EQ(S_OK, pProxy->GetPort(&port));
    EXPECT_EQ(3128, port);
    EXPECT_EQ("proxy.example", ReadText(pProxy.Get(), &INetworkProxySettings::GetHostName));
    EXPECT_EQ("proxyuser", ReadText(pProxy.Get(), &INetworkProxySettings::GetUserID));
    EXPECT_EQ("proxypass", ReadText(pProxy.Get(), &INetworkProxySettings::GetPassword));

    // Later settings replace the client's; the account goes with the new origin.
    ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(Settings("https://two.example/")));
    EXPECT_EQ("https://two.example/", ReadText(pCredential.Get(), &INetworkCredential::GetServiceURL));
    EXPECT_EQ(S_OK, pProxy->GetUseProxy(&flag));
    EXPECT_FALSE(flag);
}

TEST_F(WebServiceTest, PlainHttpToAnotherHostIsWarnedAboutOnce)
{
    ComPtr<RecordingLogManager> pLog(new RecordingLogManager());
    ASSERT_EQ(S_OK, m_pService->SetLogManager(pLog));

    const char* quiet[] = {"https://service.example/", "http://127.0.0.1:8080/", "http://localhost/", "HTTPS://x/"};
    for (const char* url : quiet)
        ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(Settings(url)));
    EXPECT_TRUE(pLog->Lines().empty());

    NetworkSettings settings = Settings("http://user:urlsecret@service.example:8080/api?x=1");
    ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(settings));
    settings.proxyHost = "changed";
    ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(settings));

    const auto lines = pLog->Lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(appfw::logging::LogLevel::WARN, lines[0].level);
    EXPECT_NE(std::string::npos, lines[0].message.find("http://service.example:8080")) << lines[0].message;
    EXPECT_EQ(std::string::npos, lines[0].message.find("secret")) << lines[0].message;
    m_pService->SetLogManager(nullptr);
}

} // namespace
