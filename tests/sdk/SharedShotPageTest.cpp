#include <gtest/gtest.h>

#include <future>
#include <string>
#include <utility>
#include <vector>

#include "OwnSimulatedService.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "WaitFor.h"
#include "WatchedHttpClient.h"
#include "appfw/net/NetworkErrors.h"

using namespace Trellick::SDK;

namespace {

using Read = std::pair<HRESULT, std::vector<std::string>>;

// Two readers of one web service ask for the same shot-feed page while the
// service takes its time to answer: one request reaches the service, and both
// readers get its answer, every shot of the page or the request's failure.
TEST(SharedShotPageTest, ReadersOfThePageAtOnceShareOneRequest)
{
    const struct
    {
        const char* rule;
        HRESULT result;
    } cases[] = {
        {"GET rest/shots/atom=delay:3000", S_OK},
        // Later than the client waits for a silent service.
        {"GET rest/shots/atom=delay:15000", appfw::net::AFW_NETWORK_E_REQUEST_TIMEOUT},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rule);
        OwnSimulatedService server("", {"--fault", c.rule});
        ASSERT_FALSE(server.Url().empty());
        ComPtr<WatchedHttpClient> pClient(new WatchedHttpClient());
        ComPtr<IWebService> pService;
        ASSERT_EQ(S_OK,
                  TrellickSDK_CreateInstance(CLSID_WebService, IID_IWebService, reinterpret_cast<void**>(&pService)));
        pService->SetHttpClient(pClient);
        NetworkSettings settings;
        settings.url = server.Url();
        settings.userId = SimulatedService::User();
        settings.password = SimulatedService::Password();
        ASSERT_EQ(S_OK, pService->SetNetworkSettings(settings));

        const auto read = [&pService] {
            Read result;
            ComPtr<IDataElementList> pList;
            result.first = pService->GetShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 SortItem::Uploaded, SortOrder::Descending, nullptr, nullptr, &pList,
                                                 nullptr);
            for (int i = 0; pList && i < pList->GetElementCount(); ++i)
            {
                ComPtr<IShotEntryElement> pShot;
                pList->GetElement(i)->QueryInterface(IID_IShotEntryElement, reinterpret_cast<void**>(&pShot));
                result.second.push_back(pShot ? pShot->GetTitle() : "");
            }
            return result;
        };
        auto first = std::async(std::launch::async, read);
        ASSERT_TRUE(WaitFor([&] { return pClient->Begun("rest/shots/atom") == 1; }));
        auto second = std::async(std::launch::async, read);
        const Read firstRead = first.get();
        const Read secondRead = second.get();

        EXPECT_EQ(1, pClient->Begun("rest/shots/atom"));
        EXPECT_EQ(c.result, firstRead.first);
        EXPECT_EQ(c.result, secondRead.first);
        EXPECT_EQ(SUCCEEDED(c.result), !firstRead.second.empty());
        EXPECT_EQ(firstRead.second, secondRead.second);
    }
}

} // namespace
