/*
 * Reads a scripted shot feed through IShotFeedReader and checks it against GetShotList, against a
 * visitor that stops the read, and against refused calls. Serve() gives the service a new client
 * with fixed replies, Reader() asks the service for its reader interface, and a TitleVisitor on
 * the stack collects the titles handed over. Sent() then shows which requests the client received.
 * Serve() has to come before a read that is meant to reach the feed, because the service starts
 * without a client.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ErrorText.h"
#include "FeedText.h"
#include "PagedHttpClient.h"
#include "RecordingLogManager.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IShotFeedReader.h"
#include "WebService/WebService.h"
#include "appfw/BaseObject.h"

using namespace Trellick::SDK;

namespace {

using Requests = std::vector<std::vector<std::pair<std::string, std::string>>>;

// An entry larger than an entry can be: passed over, with a log line, when it is read.
std::string Unreadable()
{
    // The digits alone are 1024 * 1024 = 1048576 bytes, and the tags around them add 30 more,
    // which takes the entry over the 1048576 bytes that are read at most.
    return "<entry><title>" + std::string(1024 * 1024, '9') + "</title></entry>";
}

// A visitor on the test's stack that notes each shot's title and answers as
// the test says.
class TitleVisitor : public IShotEntryVisitor
{
public:
    explicit TitleVisitor(std::function<HRESULT(size_t seen)> answer = [](size_t) { return S_OK; })
        : m_answer(std::move(answer))
    {
    }

    HRESULT QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
    // The visitor is owned by the test's stack frame, so both counting calls return a constant and
    // no release can delete it.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnShotEntry(IShotEntryElement* pEntry) override
    {
        // The title is noted before the answer is asked for, so the count passed on starts at 1
        // and the entry that stops a read is itself in the titles.
        titles.push_back(pEntry->GetTitle());
        return m_answer(titles.size());
    }
    HRESULT IsStopRequested() override { return S_FALSE; }

    std::vector<std::string> titles;

private:
    std::function<HRESULT(size_t seen)> m_answer;
};

// The shot feed read entry by entry (IShotFeedReader) against a scripted
// client: the same requests, entries and results as GetShotList, and a read
// that stops where its visitor says.
class ShotFeedReaderTest : public ::testing::Test
{
protected:
    // Each call installs a new client, so the replies start again at the first page and Sent()
    // holds no requests of an earlier read.
    void Serve(std::vector<PagedHttpClient::Page> pages)
    {
        m_pClient = new PagedHttpClient(std::move(pages));
        NetworkSettings settings;
        settings.url = "http://127.0.0.1:9/api";
        m_pService->SetNetworkSettings(settings);
        m_pService->SetHttpClient(m_pClient);
    }

    Requests Sent() const
    {
        Requests sent;
        for (const auto& request : m_pClient->Sent())
            sent.push_back(request.queryParams);
        return sent;
    }

    ComPtr<IShotFeedReader> Reader()
    {
        ComPtr<IShotFeedReader> reader;
        EXPECT_EQ(S_OK, static_cast<IWebService*>(m_pService.Get())
                            ->QueryInterface(IID_IShotFeedReader, reinterpret_cast<void**>(&reader)));
        return reader;
    }

    ComPtr<WebService> m_pService{new WebService()};
    ComPtr<PagedHttpClient> m_pClient;
};

// Read to the end, the reader sends what GetShotList sends and hands over the
// shots that GetShotList lists, with the same results, for the paging cases.
TEST_F(ShotFeedReaderTest, ReadsWhatTheListHoldsWithTheSameRequestsAndResults)
{
    const DateTimeOffset from = {2024, 3, 7, 12, 30, 0, 540};
    // Read without a limit, the feeds give in turn: entries that are skipped, next links that lead
    // back to page 1, a refused first page, a refused second page, and a second page that is not
    // XML. With maxPages 1 the second pages are not asked for, so the last feed then succeeds.
    const std::vector<std::vector<PagedHttpClient::Page>> feeds = {
        {{200, FeedText::Page(FeedText::Entries(1, 2), true, 5)},
         {200, FeedText::Page({FeedText::Entry("3"), "<entry>no title</entry>", Unreadable(), FeedText::Entry("5")},
                              false, 5)}},
        {{200, FeedText::Page(FeedText::Entries(1, 2), true, 9, "http://127.0.0.1/atom?page=1")},
         {200, FeedText::Page(FeedText::Entries(3, 2), true, 9, "http://127.0.0.1/atom?page=1")}},
        {{404, ""}},
        {{200, FeedText::Page(FeedText::Entries(1, 2), true, 7)}, {500, ""}},
        {{200, FeedText::Page(FeedText::Entries(1, 2), true, 7)}, {200, "garbage"}},
    };
    for (size_t f = 0; f < feeds.size(); ++f)
    {
        for (const int maxPages : {0, 1})
        {
            SCOPED_TRACE(::testing::Message() << "feed " << f << " maxPages " << maxPages);
            Serve(feeds[f]);
            ComPtr<IDataElementList> list;
            bool listHasNext = false;
            int listTotal = -1;
            ComPtr<appfw::IErrorInfo> listError;
            const HRESULT listed =
                m_pService->GetShotList(1, maxPages, "G1", &from, nullptr, "ann", nullptr, SortItem::Uploaded,
                                        SortOrder::Descending, &listHasNext, &listTotal, &list, &listError);
            // Copied now, since the next Serve() replaces the client that recorded them.
            const Requests listRequests = Sent();

            Serve(feeds[f]);
            TitleVisitor visitor;
            // The reader's outputs start with values other than the list's, -2 against -1 for the
            // total, so an output that is left unwritten cannot match.
            bool readHasNext = !listHasNext;
            int readTotal = -2;
            ComPtr<appfw::IErrorInfo> readError;
            const HRESULT read =
                Reader()->ReadShotList(1, maxPages, "G1", &from, nullptr, "ann", nullptr, SortItem::Uploaded,
                                       SortOrder::Descending, &visitor, &readHasNext, &readTotal, &readError);

            EXPECT_EQ(listed, read);
            EXPECT_EQ(listRequests, Sent());
            EXPECT_EQ(ErrorText::Error(listError), ErrorText::Error(readError));
            EXPECT_EQ(ErrorText::Source(listError), ErrorText::Source(readError));
            // After a failure there is no list to compare with, and going on would dereference a
            // null pointer.
            if (FAILED(listed))
                continue;
            EXPECT_EQ(listHasNext, readHasNext);
            EXPECT_EQ(listTotal, readTotal);
            std::vector<std::string> listedTitles;
            for (int i = 0; i < list->GetElementCount(); ++i)
            {
                ComPtr<IShotEntryElement> shot;
                list->GetElement(i)->QueryInterface(IID_IShotEntryElement, reinterpret_cast<void**>(&shot));
                listedTitles.push_back(shot->GetTitle());
            }
            EXPECT_EQ(listedTitles, visitor.titles);
            // Fixed titles for one case, because the comparison above would also pass if both
            // calls dropped the same entry. The entry without a title and the oversized one are
            // missing.
            if (f == 0 && maxPages == 0)
            {
                EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "5"}), visitor.titles);
            }
        }
    }
}

// A visitor that answers S_FALSE ends the read at that entry: no further
// entry is handed over, no further page is asked for, the entries after it
// are not read (an unreadable one says nothing), and the page read counts.
// A failure of the visitor ends the read with that failure.
TEST_F(ShotFeedReaderTest, TheVisitorEndsTheReadWhereItSays)
{
    ComPtr<RecordingLogManager> log(new RecordingLogManager());
    m_pService->SetLogManager(log);
    const std::vector<PagedHttpClient::Page> feed = {
        {200, FeedText::Page({"<entry>no title</entry>", FeedText::Entry("1"), FeedText::Entry("2"),
                              Unreadable(), FeedText::Entry("4")},
                             true, 9)},
        {200, FeedText::Page(FeedText::Entries(5, 2), false, 9)}};
    const struct
    {
        int maxPages;
        // Counts the entries handed over, from 1. The entry without a title at the head of the
        // page is not handed over, so 1 means the entry titled 1.
        size_t stopAt;
        HRESULT answer;
        // The visitor's S_FALSE does not decide the result: with maxPages 1 the one page read
        // fills the limit and gives S_OK, and without a limit the result is S_FALSE, as for a feed
        // read to its end. E_UNEXPECTED comes back unchanged.
        HRESULT expected;
        std::vector<std::string> titles;
    } cases[] = {
        {1, 1, S_FALSE, S_OK, {"1"}},
        {0, 2, S_FALSE, S_FALSE, {"1", "2"}},
        {0, 1, E_UNEXPECTED, E_UNEXPECTED, {"1"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "maxPages " << c.maxPages << " stopAt " << c.stopAt);
        Serve(feed);
        // The log is shared by the three cases, so the lines of earlier reads are left out by
        // counting from here.
        const size_t linesBefore = log->Lines().size();
        TitleVisitor visitor([&c](size_t seen) { return seen == c.stopAt ? c.answer : S_OK; });
        bool hasNext = false;
        int total = 0;
        EXPECT_EQ(c.expected,
                  Reader()->ReadShotList(1, c.maxPages, nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::Uploaded,
                                         SortOrder::Descending, &visitor, &hasNext, &total, nullptr));
        EXPECT_EQ(c.titles, visitor.titles);
        ASSERT_EQ(1u, m_pClient->Sent().size());
        if (SUCCEEDED(c.expected))
        {
            EXPECT_TRUE(hasNext);
            EXPECT_EQ(9, total);
        }
        const auto lines = log->Lines();
        for (size_t i = linesBefore; i < lines.size(); ++i)
            EXPECT_EQ(std::string::npos, lines[i].message.find("Feed entry passed over.")) << lines[i].message;
    }
}

TEST_F(ShotFeedReaderTest, RefusesWithoutClientOrVisitorAndLeavesNothingBehind)
{
    const int before = BaseObject::m_activeObjects.load();
    TitleVisitor visitor;
    appfw::IErrorInfo* pError = nullptr;
    // This read has to come before Serve(): the arguments are valid, and the missing client is the
    // reason for the refusal.
    EXPECT_EQ(AFW_E_NOT_OPEN, Reader()->ReadShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::None,
                                                     SortOrder::None, &visitor, nullptr, nullptr, &pError));
    Serve({{200, FeedText::Page(FeedText::Entries(1, 3), false, 3)}});
    EXPECT_EQ(E_POINTER, Reader()->ReadShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::None,
                                                SortOrder::None, nullptr, nullptr, nullptr, &pError));
    EXPECT_EQ(E_INVALIDARG, Reader()->ReadShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                   static_cast<SortItem>(9), SortOrder::None, &visitor, nullptr,
                                                   nullptr, &pError));
    EXPECT_EQ(nullptr, pError);
    EXPECT_TRUE(m_pClient->Sent().empty());
    EXPECT_TRUE(visitor.titles.empty());

    // The entries handed over live for the visitor's call only.
    EXPECT_EQ(S_OK, Reader()->ReadShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::None,
                                           SortOrder::None, &visitor, nullptr, nullptr, &pError));
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), visitor.titles);
    // The client is held by the test and by the service, so both references go before the objects
    // are counted.
    m_pClient.Reset();
    m_pService->SetHttpClient(nullptr);
    EXPECT_EQ(before, BaseObject::m_activeObjects.load());
}

} // namespace
