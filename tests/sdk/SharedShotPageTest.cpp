#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "OwnSimulatedService.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "WaitFor.h"
#include "WatchedHttpClient.h"

using namespace Trellick::SDK;

namespace {

// Two readers of one web service ask for the same shot-feed page while the
// service takes its time to answer: one request reaches the service, and both
// readers get every shot of the page.
TEST(SharedShotPageTest, ReadersOfThePageAtOnceShareOneRequest)
{
    OwnSimulatedService server("", {"--fault", "GET rest/shots/atom=delay:3000"});
    ASSERT_FALSE(server.Url().empty());
    ComPtr<WatchedHttpClient> pClient(new WatchedHttpClient());
    ComPtr<IWebService> pService;
    ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(CLSID_WebService, IID_IWebService, reinterpret_cast<void**>(&pService)));
    pService->SetHttpClient(pClient);
    NetworkSettings settings;
    settings.url = server.Url();
    settings.userId = SimulatedService::User();
    settings.password = SimulatedService::Password();
    ASSERT_EQ(S_OK, pService->SetNetworkSettings(settings));

    const auto read = [&pService] {
        std::vector<std::string> titles;
        ComPtr<IDataElementList> pList;
        EXPECT_EQ(S_OK, pService->GetShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::Uploaded,
                                              SortOrder::Descending, nullptr, nullptr, &pList, nullptr));
        for (int i = 0; pList && i < pList->GetElementCount(); ++i)
        {
            ComPtr<IShotEntryElement> pShot;
            pList->GetElement(i)->QueryInterface(IID_IShotEntryElement, reinterpret_cast<void**>(&pShot));
            titles.push_back(pShot ? pShot->GetTitle() : "");
        }
        return titles;
    };
    auto first = std::async(std::launch::async, read);
    ASSERT_TRUE(WaitFor([&] { return pClient->Begun("rest/shots/atom") == 1; }));
    auto second = std::async(std::launch::async, read);
    const std::vector<std::string> firstTitles = first.get();
    const std::vector<std::string> secondTitles = second.get();

    EXPECT_EQ(1u, server.Requests("rest/shots/atom").size());
    EXPECT_FALSE(firstTitles.empty());
    EXPECT_EQ(firstTitles, secondTitles);
}

} // namespace
