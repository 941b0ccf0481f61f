#include <gtest/gtest.h>

#include <QFileInfo>
#include <climits>
#include <optional>

#include "Controller/AppController.h"
#include "Controller/ShotList/ShotListQuery.h"
#include "ControllerFixture.h"
#include "OwnSimulatedService.h"
#include "SimulatedEntries.h"
#include "Trellick/SDK/IClipContentElement.h"
#include "Trellick/SDK/IClipElement.h"
#include "appfw/net/NetworkErrors.h"

namespace {

using ::testing::_;
using Trellick::SDK::DateTimeOffset;
using Trellick::SDK::SortItem;
using Trellick::SDK::SortOrder;

// One shot-list request as the web service received it.
struct ListRequest
{
    int firstPage;
    int maxPages;
    std::optional<DateTimeOffset> from;
    std::optional<DateTimeOffset> to;
    std::optional<std::string> user;
    std::optional<std::string> media;
    SortItem item;
    SortOrder order;
};

// The refresh of the service shot list (status monitor) against a mock web
// service that answers with real entries of the simulated service.
class AppControllerShotListTest : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        m_pEntries = ReadSimulatedEntries();
        ASSERT_TRUE(m_pEntries);
        ASSERT_EQ(m_pEntries->GetElementCount(), 20);
        dynamic_cast<AppController&>(Controller()).SetPause(
            [this](std::chrono::milliseconds pause, const util::StdCancellationToken& token) {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_pauses.push_back(static_cast<int>(pause.count()));
                }
                if (m_pauseUntilCancelled)
                {
                    m_pauseEntered.Open();
                    WaitUntil([&] { return token.IsCancellationRequested(); });
                }
            });
    }

    // The web service answers with the entries after the scripted failures.
    void Serve(std::vector<HRESULT> failures = {})
    {
        ON_CALL(m_webService, GetShotList(_, _, _, _, _, _, _, _, _, _, _, _, _))
            .WillByDefault([this, failures](int firstPage, int maxPages, const char*, const DateTimeOffset* pFrom,
                                            const DateTimeOffset* pTo, const char* user, const char* media,
                                            SortItem item, SortOrder order, bool* pHasNext, int* pTotal,
                                            Trellick::SDK::IDataElementList** ppList, appfw::IErrorInfo**) {
                std::lock_guard<std::mutex> lock(m_mutex);
                ListRequest request{firstPage, maxPages, {}, {}, {}, {}, item, order};
                if (pFrom != nullptr)
                    request.from = *pFrom;
                if (pTo != nullptr)
                    request.to = *pTo;
                if (user != nullptr)
                    request.user = user;
                if (media != nullptr)
                    request.media = media;
                m_requests.push_back(request);
                if (m_requests.size() <= failures.size())
                    return failures[m_requests.size() - 1];
                m_pEntries->AddRef();
                *ppList = m_pEntries;
                *pTotal = m_total;
                if (pHasNext != nullptr)
                    *pHasNext = m_hasNext;
                return S_OK;
            });
    }

    std::vector<ListRequest> Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    std::vector<int> Pauses()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pauses;
    }
    int CountLogs(const std::string& text)
    {
        int count = 0;
        for (const std::string& line : m_view.Logs())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    ComPtr<Trellick::SDK::IDataElementList> m_pEntries;
    std::mutex m_mutex;
    std::vector<ListRequest> m_requests;
    std::vector<int> m_pauses;
    std::atomic<bool> m_pauseUntilCancelled{false};
    TestGate m_pauseEntered;
    // What the feed reports beside the entries: its total, and whether a page
    // follows the five read.
    std::atomic<int> m_total{321};
    std::atomic<bool> m_hasNext{true};
};

// A panel page is five consecutive feed pages; the filter's dates count only
// with their flags, the sort only with known values.
TEST_F(AppControllerShotListTest, PanelPageReadsFiveFeedPagesWithTheFilter)
{
    Serve();
    StartLoggedIn();
    ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == 1; }));

    Trellick::Model::DateTimeOffset start{2024, 3, 1, 0, 0, 0, 540};
    Trellick::Model::DateTimeOffset end{2024, 3, 31, 0, 0, 0, 540};
    struct Case
    {
        int page;
        bool dates;
        std::string user;
        Trellick::ShotSortItem item;
        Trellick::ShotSortOrder order;
        int firstPage;
        SortItem sentItem;
        SortOrder sentOrder;
    } cases[] = {
        {0, false, "", Trellick::ShotSortItem::UploadDate, Trellick::ShotSortOrder::Descending, 1, SortItem::Uploaded,
         SortOrder::Descending},
        {2, true, "Seán O'Connor", Trellick::ShotSortItem::Duration, Trellick::ShotSortOrder::Ascending, 6,
         SortItem::Duration, SortOrder::Ascending},
        {4, false, "", static_cast<Trellick::ShotSortItem>(7), Trellick::ShotSortOrder::None, 16, SortItem::None,
         SortOrder::None},
        {-3, false, "", Trellick::ShotSortItem::StartTC, static_cast<Trellick::ShotSortOrder>(3), 1,
         SortItem::StartTimecode, SortOrder::None},
    };
    for (const Case& c : cases)
    {
        Trellick::ShotFilterSettings filter;
        filter.Page = c.page;
        filter.StartDate = start; // sent only with their flags
        filter.EndDate = end;
        filter.IsStartDateEnabled = c.dates;
        filter.IsEndDateEnabled = c.dates;
        filter.User = c.user;
        filter.Media = c.dates ? "MEDIA-A" : "";
        filter.SortItem = c.item;
        filter.SortOrder = c.order;
        const size_t before = m_view.UpdateResults().size();
        Controller().UpdateShotList(filter);
        ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == before + 1; }));

        const ListRequest request = Requests().back();
        EXPECT_EQ(request.firstPage, c.firstPage) << c.page;
        EXPECT_EQ(request.maxPages, 5) << c.page;
        EXPECT_EQ(request.item, c.sentItem) << c.page;
        EXPECT_EQ(request.order, c.sentOrder) << c.page;
        EXPECT_EQ(request.from.has_value(), c.dates) << c.page;
        EXPECT_EQ(request.to.has_value(), c.dates) << c.page;
        if (c.dates)
        {
            EXPECT_EQ(request.from->day, 1);
            EXPECT_EQ(request.to->day, 31);
            EXPECT_EQ(request.to->offset, 540);
            EXPECT_EQ(*request.media, "MEDIA-A");
        }
        EXPECT_EQ(request.user.value_or(""), c.user) << c.page;
        EXPECT_EQ(request.user.has_value(), !c.user.empty()) << c.page;
    }
    // The view sees the service's total and one row per entry, in feed order.
    EXPECT_EQ(m_view.m_totalCount, 321);
    const auto shots = m_view.Shots();
    ASSERT_GE(shots.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(shots[i].ShotNumber, std::stoi(EntryAt(m_pEntries, i)->GetTitle()));
    EXPECT_EQ(m_view.m_clearCalls, 0); // the refresh never clears the list itself
    ASSERT_TRUE(StopWithin(100));
}

// The panel gets a total that the pages read can hold, whatever the feed
// reports: one page per hundred shots is listed for it.
TEST_F(AppControllerShotListTest, TotalIsWhatThePagesCanHold)
{
    Serve();
    StartLoggedIn();
    ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == 1; }));
    const struct
    {
        int page;
        int reported;
        bool hasNext;
        int shown;
    } cases[] = {
        {1, INT_MAX, false, 20},  // the first page ends the feed: the whole list is read
        {1, 3, false, 20},        // and holds more than the feed says
        {1, 5, true, 21},         // a page follows: more than the shots read
        {1, 321, true, 321},      // a total that agrees with the pages
        {1, INT_MAX, true, 1000000}, // no more than 10,000 pages of 100
        {3, INT_MAX, false, 1000000},
        {3, -7, true, 0},
        {3, 250, false, 250},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "page " << c.page << " total " << c.reported << " next " << c.hasNext);
        m_total = c.reported;
        m_hasNext = c.hasNext;
        Trellick::ShotFilterSettings filter;
        filter.Page = c.page;
        const size_t before = m_view.UpdateResults().size();
        Controller().UpdateShotList(filter);
        ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == before + 1; }));
        EXPECT_EQ(m_view.m_totalCount, c.shown);
    }
    ASSERT_TRUE(StopWithin(100));
}

// The simulated service reports a total that no page holds: the total of the
// status monitor's first page is the shots that the feed's pages hold.
TEST(ShotListQueryTest, ServiceTotalThatNoPageHoldsIsNotBelieved)
{
    OwnSimulatedService server("", {"--fault", "rest/shots/atom=total:9223372036854775807"});
    ASSERT_FALSE(server.Url().empty());
    ComPtr<Trellick::SDK::IWebService> pService;
    ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(Trellick::SDK::CLSID_WebService, Trellick::SDK::IID_IWebService,
                                               reinterpret_cast<void**>(&pService)));
    pService->SetHttpClient(CreateRealHttpClient());
    Trellick::SDK::NetworkSettings settings;
    settings.url = server.Url();
    settings.userId = SimulatedService::User();
    settings.password = SimulatedService::Password();
    ASSERT_EQ(S_OK, pService->SetNetworkSettings(settings));

    const Trellick::ShotListQuery query{Trellick::ShotFilterSettings()};
    int total = 0;
    bool hasNext = true;
    std::vector<ComPtr<Trellick::SDK::IShotEntryElement>> entries;
    ASSERT_TRUE(SUCCEEDED(query.Read(pService, [] { return false; }, &total, entries, &hasNext)));
    EXPECT_EQ(INT_MAX, total); // the feed's number, as far as an int reaches
    EXPECT_FALSE(hasNext);
    const int shots = static_cast<int>(DataSetShotNumbers().size());
    ASSERT_EQ(shots, static_cast<int>(entries.size()));
    EXPECT_EQ(shots, query.ShownTotal(total, shots, hasNext));
}

// A failing feed is asked again until it answers: at once after the request
// time-out, after a second's pause after any other failure.
TEST_F(AppControllerShotListTest, FailingFeedIsAskedAgainWithItsPause)
{
    const struct
    {
        HRESULT failure;
        int pause;
    } cases[] = {{appfw::net::AFW_NETWORK_E_REQUEST_TIMEOUT, 0}, {appfw::net::AFW_NETWORK_E_SERVICE_UNAVAILABLE, 1000}};
    for (const auto& c : cases)
    {
        m_pController.reset();
        m_requests.clear();
        m_pauses.clear();
        m_view.ClearRecords();
        Serve({c.failure, c.failure, c.failure});
        dynamic_cast<AppController&>(Controller()).SetPause(
            [this](std::chrono::milliseconds pause, const util::StdCancellationToken&) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_pauses.push_back(static_cast<int>(pause.count()));
            });
        const int warningsBefore = CountLogs("Failed to get shot list from Zephrant server.");
        StartLoggedIn();
        ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == 1; }));

        EXPECT_EQ(Requests().size(), 4u);
        EXPECT_EQ(CountLogs("Failed to get shot list from Zephrant server.") - warningsBefore, 3);
        EXPECT_EQ(Pauses(), c.pause == 0 ? std::vector<int>{} : std::vector<int>(3, c.pause));
        EXPECT_EQ(m_view.UpdateResults(), std::vector<int>{S_OK});
        EXPECT_EQ(m_view.Shots().size(), 20u);
        ASSERT_TRUE(StopWithin(100));
    }
}

// A new request cancels the running refresh, which keeps the rows it added,
// reports its finish with S_FALSE, and then the new refresh starts.
TEST_F(AppControllerShotListTest, CancelledRefreshStopsAfterTheRowsAdded)
{
    EntryAt(m_pEntries, 3)->SetTitle(""); // cannot be read: the refresh pauses there
    m_pauseUntilCancelled = true;
    Serve();
    StartLoggedIn();
    ASSERT_TRUE(m_pauseEntered.WaitFor(std::chrono::seconds(60)));
    EXPECT_EQ(m_view.Shots().size(), 3u);
    EXPECT_EQ(CountLogs("Failed to get shot information."), 1);

    Trellick::ShotFilterSettings next;
    next.Page = 2;
    Controller().UpdateShotList(next);
    ASSERT_TRUE(WaitUntil([&] { return !m_view.UpdateResults().empty() && m_view.m_updateStarts == 2; }));
    EXPECT_EQ(m_view.UpdateResults().front(), S_FALSE);
    EXPECT_EQ(m_view.ShotsAtFinish().front(), 3u);
    ASSERT_TRUE(WaitUntil([&] { return Requests().size() == 2; }));
    EXPECT_EQ(Requests().back().firstPage, 6);
    ASSERT_TRUE(StopWithin(100));
}

// Thumbnails: a file on disk is used, an empty one is removed and fetched
// again, a missing one is fetched; names from the service stay inside the
// thumbnail directory.
TEST_F(AppControllerShotListTest, ThumbnailsAreFetchedWhenMissingOrEmpty)
{
    auto nameOf = [&](int index) {
        return std::string(EntryAt(m_pEntries, index)->GetContent()->GetClip()->GetGlobalClipID()) + ".jpg";
    };
    const std::string directory = m_settings.ThumbnailDirectory;
    const std::string empty = directory + "/" + nameOf(0);
    const std::string full = directory + "/" + nameOf(1);
    Touch(empty);
    QFile(QString::fromStdString(empty)).resize(0);
    Touch(full);
    // A clip id that climbs out of the directory, with a file of that name there.
    EntryAt(m_pEntries, 3)->GetContent()->GetClip()->SetGlobalClipID("../../escape");
    const std::string outside = QFileInfo(QString::fromStdString(directory + "/../../escape.jpg"))
                                    .absoluteFilePath()
                                    .toStdString();
    Touch(outside);
    QFile(QString::fromStdString(outside)).resize(0);
    // A thumbnail that is a link to a file outside the directory is not taken.
    const std::string linked = directory + "/" + nameOf(4);
    const std::string target = QFileInfo(QString::fromStdString(directory + "/../linked.jpg")).absoluteFilePath().toStdString();
    Touch(target);
    ASSERT_TRUE(QFile::link(QString::fromStdString(target), QString::fromStdString(linked)));

    Serve();
    StartLoggedIn();
    ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == 1; }));
    const auto shots = m_view.Shots();
    const auto requests = m_thumbnailManager.m_requests.Get();
    auto requested = [&](int index) {
        for (const auto& request : requests)
        {
            if (request.shotNumber == shots[index].ShotNumber)
                return request.fileName;
        }
        return std::string();
    };

    EXPECT_EQ(shots[0].ThumbnailPath, empty);
    EXPECT_FALSE(Exists(empty));
    EXPECT_EQ(requested(0), nameOf(0));
    EXPECT_EQ(shots[1].ThumbnailPath, full);
    EXPECT_EQ(requested(1), "");
    EXPECT_EQ(shots[2].ThumbnailPath, "");
    EXPECT_EQ(requested(2), nameOf(2));
    EXPECT_NE(requests.front().url.find("JPG"), std::string::npos) << requests.front().url;
    EXPECT_EQ(shots[3].ThumbnailPath, "");
    EXPECT_TRUE(Exists(outside));
    EXPECT_EQ(shots[4].ThumbnailPath, "");
    EXPECT_EQ(requested(4), nameOf(4));
    EXPECT_EQ(requests.size(), 19u);
    ASSERT_TRUE(StopWithin(100));
}

} // namespace
