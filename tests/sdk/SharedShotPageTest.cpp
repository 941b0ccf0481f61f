#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "OwnSimulatedService.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IShotFeedReader.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "WaitFor.h"
#include "WatchedHttpClient.h"
#include "appfw/net/NetworkErrors.h"

using namespace Trellick::SDK;

namespace {

using Read = std::pair<HRESULT, std::vector<std::string>>;

// A reader of the shot feed entry by entry whose stop the test gives.
class StoppableReader : public IShotEntryVisitor
{
public:
    HRESULT QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnShotEntry(IShotEntryElement* pEntry) override
    {
        titles.push_back(pEntry->GetTitle());
        return S_OK;
    }
    HRESULT IsStopRequested() override { return stop ? S_OK : S_FALSE; }

    std::atomic<bool> stop{false};
    std::vector<std::string> titles;
};

// Readers of one web service that ask for the first shot-feed page of a
// simulated service of the test's own, with the fault rule given, while the
// test watches which requests reach the service.
class SharedShotPageTest : public ::testing::Test
{
protected:
    void Serve(const std::string& rule)
    {
        m_pServer = std::make_unique<OwnSimulatedService>("", QStringList{"--fault", QString::fromStdString(rule)});
        ASSERT_FALSE(m_pServer->Url().empty());
        m_pClient = new WatchedHttpClient();
        m_pService.Reset();
        ASSERT_EQ(S_OK,
                  TrellickSDK_CreateInstance(CLSID_WebService, IID_IWebService, reinterpret_cast<void**>(&m_pService)));
        m_pService->SetHttpClient(m_pClient);
        ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(Account(SimulatedService::Password())));
    }

    NetworkSettings Account(const std::string& password) const
    {
        NetworkSettings settings;
        settings.url = m_pServer->Url();
        settings.userId = SimulatedService::User();
        settings.password = password;
        return settings;
    }

    int Begun() { return m_pClient->Begun("rest/shots/atom"); }

    // The page as a list, and the titles of its shots.
    Read ReadList()
    {
        Read result;
        ComPtr<IDataElementList> pList;
        result.first = m_pService->GetShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::Uploaded,
                                               SortOrder::Descending, nullptr, nullptr, &pList, nullptr);
        for (int i = 0; pList && i < pList->GetElementCount(); ++i)
        {
            ComPtr<IShotEntryElement> pShot;
            pList->GetElement(i)->QueryInterface(IID_IShotEntryElement, reinterpret_cast<void**>(&pShot));
            result.second.push_back(pShot ? pShot->GetTitle() : "");
        }
        return result;
    }

    // The page read entry by entry by reader; the result and the titles it got.
    Read ReadEntries(StoppableReader& reader)
    {
        ComPtr<IShotFeedReader> pReader;
        m_pService->QueryInterface(IID_IShotFeedReader, reinterpret_cast<void**>(&pReader));
        const HRESULT hr = pReader->ReadShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::Uploaded,
                                                 SortOrder::Descending, &reader, nullptr, nullptr, nullptr);
        return Read(hr, reader.titles);
    }

    std::unique_ptr<OwnSimulatedService> m_pServer;
    ComPtr<WatchedHttpClient> m_pClient;
    ComPtr<IWebService> m_pService;
};

// Two readers ask for the same page while the service takes its time to
// answer: one request reaches the service, and both readers get its answer,
// every shot of the page or the request's failure.
TEST_F(SharedShotPageTest, ReadersOfThePageAtOnceShareOneRequest)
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
        Serve(c.rule);
        auto first = std::async(std::launch::async, [this] { return ReadList(); });
        ASSERT_TRUE(WaitFor([&] { return Begun() == 1; }));
        auto second = std::async(std::launch::async, [this] { return ReadList(); });
        const Read firstRead = first.get();
        const Read secondRead = second.get();

        EXPECT_EQ(1, Begun());
        EXPECT_EQ(c.result, firstRead.first);
        EXPECT_EQ(c.result, secondRead.first);
        EXPECT_EQ(SUCCEEDED(c.result), !firstRead.second.empty());
        EXPECT_EQ(firstRead.second, secondRead.second);
    }
}

// The web service is given another account (the same user with a wrong
// password) while a reader's page is under way: a reader under the new
// account sends its own request and is answered as it would be alone,
// refused, and the first reader still gets the page of its account (its
// request was handed over under it). A later read under the refused account
// is refused alike (sent or not, as the account's refusal pause decides).
TEST_F(SharedShotPageTest, AReaderJoinsOnlyAFetchUnderItsOwnAccount)
{
    Serve("GET rest/shots/atom=delay:3000@1");
    auto first = std::async(std::launch::async, [this] { return ReadList(); });
    ASSERT_TRUE(WaitFor([&] { return m_pClient->HandedOver("rest/shots/atom") == 1; }));
    ASSERT_EQ(S_OK, m_pService->SetNetworkSettings(Account("not-the-password")));
    const Read other = ReadList();
    const Read firstRead = first.get();
    const int sentForTwoReaders = m_pClient->HandedOver("rest/shots/atom");
    const Read alone = ReadList();

    EXPECT_TRUE(FAILED(other.first)) << std::hex << other.first;
    EXPECT_TRUE(other.second.empty());
    EXPECT_EQ(alone.first, other.first);
    // The first reader's request, the other's own and, its 401 asked again
    // at once, the trial of the new account.
    EXPECT_EQ(3, sentForTwoReaders);
    EXPECT_EQ(S_OK, firstRead.first);
    EXPECT_FALSE(firstRead.second.empty());
}

// Two readers of the page while the service holds it (eight seconds, for its
// first request only): the one whose stop comes answers S_FALSE at once with
// no shot, whether it began the fetch or waits for the other's; the other
// gets every shot of the page, by a request of its own when the stopped
// reader's was ended.
TEST_F(SharedShotPageTest, AStoppedReaderLeavesAtOnceWhetherItFetchesOrWaits)
{
    const struct
    {
        const char* name;
        bool fetcherStops;
        int requests;
    } cases[] = {{"the reader that began the fetch stops", true, 2}, {"the reader that waits stops", false, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Serve("GET rest/shots/atom=delay:8000@1");
        StoppableReader fetcher;
        StoppableReader joiner;
        auto fetching = std::async(std::launch::async, [&] { return ReadEntries(fetcher); });
        ASSERT_TRUE(WaitFor([&] { return Begun() == 1; }));
        auto joining = std::async(std::launch::async, [&] { return ReadEntries(joiner); });
        // The second reader reaches its wait for the page meanwhile (one that
        // comes later takes the same outcome by another path).
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        StoppableReader& stopping = c.fetcherStops ? fetcher : joiner;
        auto& stopped = c.fetcherStops ? fetching : joining;
        auto& going = c.fetcherStops ? joining : fetching;
        stopping.stop = true;

        ASSERT_EQ(std::future_status::ready, stopped.wait_for(std::chrono::seconds(3)))
            << "the stopped reader waited for the page";
        const Read stoppedRead = stopped.get();
        EXPECT_EQ(S_FALSE, stoppedRead.first);
        EXPECT_TRUE(stoppedRead.second.empty());
        const Read goingRead = going.get();
        EXPECT_EQ(S_OK, goingRead.first);
        EXPECT_EQ(ReadList().second, goingRead.second);
        EXPECT_EQ(c.requests + 1, Begun());
    }
}

} // namespace
