#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "ShotListSyncFixture.h"

using namespace DownloadManagerTesting;
using namespace ShotListSyncTesting;

namespace {

// A stop of the download manager while shot-feed pages answer late: the
// manager shares the test's web service, whose requests the test watches.
class ShotFeedStopTest : public ShotListSyncTest
{
protected:
    // The manager on a service of the test's own, reading the automatic
    // range of the data set's days unless autoDownload is false.
    void Configure(const std::string& url, bool autoDownload = true)
    {
        m_url = url;
        ProxyDownloadSettings settings = Settings(url);
        settings.autoDownload = autoDownload;
        settings.autoDownloadFrom = m_from;
        settings.autoDownloadTo = m_to;
        ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
        UseInstantDownloads();

        ShareWatchedWebService(url);
    }

    int ShotFeedRequestsBegun() { return m_pClient->Begun("rest/shots/atom"); }

    const Trellick::SDK::DateTimeOffset m_from{2024, 3, 1, 0, 0, 0, 540};
    const Trellick::SDK::DateTimeOffset m_to{2024, 3, 8, 0, 0, 0, 540};
};

// Another reader of the web service waits for a page that the service answers
// late; the manager asks for that same page (and waits for the other reader's
// request) or for a page of its own. Its stop does not wait for the other
// reader's page.
TEST_F(ShotFeedStopTest, AStopDoesNotWaitForAnotherReadersPage)
{
    using Trellick::SDK::SortItem;
    using Trellick::SDK::SortOrder;
    const struct
    {
        const char* name;
        bool autoDownload;
        bool range;
        SortItem item;
        SortOrder order;
    } cases[] = {{"the automatic range's page", true, true, SortItem::None, SortOrder::None},
                 {"the newest shots' page", true, false, SortItem::Uploaded, SortOrder::Descending},
                 {"the walk's page of the shot list", false, false, SortItem::None, SortOrder::None}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OwnSimulatedService server("", {"--fault", "GET rest/shots/atom=delay:6000@1"});
        ASSERT_FALSE(server.Url().empty());
        Configure(server.Url(), c.autoDownload);

        auto other = std::async(std::launch::async, [&] {
            ComPtr<Trellick::SDK::IDataElementList> shots;
            return m_webService->GetShotList(1, 1, nullptr, c.range ? &m_from : nullptr, c.range ? &m_to : nullptr,
                                             nullptr, nullptr, c.item, c.order, nullptr, nullptr, &shots, nullptr);
        });
        ASSERT_TRUE(WaitFor([&] { return ShotFeedRequestsBegun() == 1; }));
        ASSERT_EQ(S_OK, m_manager->Start());
        // The manager's monitor reaches its read of the page meanwhile (a
        // stop that comes before it is carried out as well).
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(S_OK, m_manager->Stop(-1));

        EXPECT_EQ(std::future_status::timeout, other.wait_for(std::chrono::seconds(0)))
            << "the stop waited for the other reader's page";
        EXPECT_TRUE(SUCCEEDED(other.get()));
    }
}

// The automatic range spans five pages, each answered eight seconds late: a
// stop while its first page is under way ends that page's request at once
// and asks for no further one.
TEST_F(ShotFeedStopTest, NoPageIsBegunAfterAStop)
{
    OwnSimulatedService server("", {"--page-size", "5", "--fault", "GET rest/shots/atom=delay:8000"});
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url());

    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(WaitFor([&] { return ShotFeedRequestsBegun() == 1; }));
    auto stopping = std::async(std::launch::async, [this] { return m_manager->Stop(-1); });
    ASSERT_EQ(std::future_status::ready, stopping.wait_for(std::chrono::seconds(3)))
        << "the stop waited for the page";
    ASSERT_EQ(S_OK, stopping.get());
    EXPECT_EQ(1, ShotFeedRequestsBegun());

    // The service notes the request once it has held it.
    ASSERT_TRUE(WaitFor([&] { return !server.Requests("rest/shots/atom").empty(); }));
    const std::vector<QJsonObject> pages = server.Requests("rest/shots/atom");
    ASSERT_EQ(1u, pages.size());
    const QJsonObject params = pages.front().value("params").toObject();
    EXPECT_EQ("1", params.value("page").toArray().first().toString().toStdString());
    EXPECT_TRUE(params.contains("fromdate"));
}

} // namespace
