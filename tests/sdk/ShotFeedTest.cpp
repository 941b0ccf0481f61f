/*
 * Checks GetShotList and GetShotNumber against replies scripted page by page. A test calls Serve()
 * or Use() first, since the service refuses calls without a client; then it makes the call and
 * compares the result, the list, the error object and the recorded requests. The cases separate
 * arguments refused before a request is sent, with no error object; pages the server refuses,
 * which end a list without failing it; and sends or replies that fail the call with an error
 * object. Several tests compare BaseObject::m_activeObjects before and after to find objects left
 * alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ErrorText.h"
#include "FeedText.h"
#include "PagedHttpClient.h"
#include "RecordingLogManager.h"
#include "Trellick/SDK/IClipContentElement.h"
#include "Trellick/SDK/IClipElement.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IShotNumberElement.h"
#include "WebService/WebService.h"
#include "appfw/BaseObject.h"

using namespace Trellick::SDK;

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// The shot feed against a scripted client: request shapes, paging and the
// reading of entries, for replies chosen page by page.
class ShotFeedTest : public ::testing::Test
{
protected:
    // Keeps the client in m_pClient so that its requests can be looked up after the call. A second
    // Serve() in a test starts with a new client and an empty record.
    void Serve(std::vector<PagedHttpClient::Page> pages)
    {
        m_pClient = new PagedHttpClient(std::move(pages));
        Use(m_pClient);
    }

    void Use(appfw::net::IHttpClient* pClient)
    {
        NetworkSettings settings;
        settings.url = "http://127.0.0.1:9/api";
        m_pService->SetNetworkSettings(settings);
        m_pService->SetHttpClient(pClient);
    }

    // GetShotList with only the paging arguments.
    HRESULT List(int firstPage, int maxPages, ComPtr<IDataElementList>& list, bool* pHasNext = nullptr,
                 int* pTotal = nullptr, appfw::IErrorInfo** ppError = nullptr)
    {
        list.Reset();
        return m_pService->GetShotList(firstPage, maxPages, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       SortItem::None, SortOrder::None, pHasNext, pTotal, &list, ppError);
    }

    std::vector<std::string> Pages() const
    {
        std::vector<std::string> pages;
        for (const auto& sent : m_pClient->Sent())
        {
            for (const auto& param : sent.queryParams)
            {
                if (param.first == "page")
                    pages.push_back(param.second);
            }
        }
        return pages;
    }

    static ComPtr<IShotEntryElement> Shot(IDataElementList* pList, int index)
    {
        ComPtr<IShotEntryElement> shot;
        if (IDataElement* pElement = pList->GetElement(index))
            pElement->QueryInterface(IID_IShotEntryElement, reinterpret_cast<void**>(&shot));
        return shot;
    }

    ComPtr<WebService> m_pService{new WebService()};
    ComPtr<PagedHttpClient> m_pClient;
};

TEST_F(ShotFeedTest, WithoutClientNothingIsChecked)
{
    appfw::IErrorInfo* pError = nullptr;
    EXPECT_EQ(AFW_E_NOT_OPEN, m_pService->GetShotNumber(nullptr, nullptr, &pError));
    // Sort item 9 and the null list pointer would both be refused on their own, but the missing
    // client is found first, so the result is AFW_E_NOT_OPEN.
    EXPECT_EQ(AFW_E_NOT_OPEN, m_pService->GetShotList(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      static_cast<SortItem>(9), SortOrder::None, nullptr, nullptr,
                                                      nullptr, &pError));
    EXPECT_EQ(nullptr, pError);

    Serve({{200, FeedText::Page({}, false)}});
    EXPECT_EQ(E_POINTER, m_pService->GetShotNumber(nullptr, nullptr, &pError));
    EXPECT_EQ(E_POINTER, m_pService->GetShotList(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::None,
                                                 SortOrder::None, nullptr, nullptr, nullptr, &pError));
    EXPECT_EQ(nullptr, pError);
    EXPECT_TRUE(m_pClient->Sent().empty());
}

TEST_F(ShotFeedTest, FiltersAndSortOrderBecomeQueryParameters)
{
    const DateTimeOffset from = {2024, 3, 7, 12, 30, 0, 540};
    // The date is sent as written, without conversion: in UTC this time would be 04:59:59 on 1
    // January 2025, yet todate is 20241231.
    const DateTimeOffset to = {2024, 12, 31, 23, 59, 59, -300};
    // A null and an empty text both leave their parameter out. Sort order 3 is unknown and is
    // dropped while the item is still sent, whereas an unknown sort item is refused. preview and
    // page are sent in each case, and first page 0 is asked for as page 1.
    const struct
    {
        const char* globalShotId;
        const DateTimeOffset* pFrom;
        const DateTimeOffset* pTo;
        const char* user;
        const char* media;
        SortItem item;
        SortOrder order;
        Params expected;
    } cases[] = {
        {"G1", &from, &to, "ann", "disk", SortItem::Uploaded, SortOrder::Descending,
         {{"global_shot_id", "G1"}, {"fromdate", "20240307"}, {"todate", "20241231"}, {"user", "ann"},
          {"media", "disk"}, {"item", "uploaded"}, {"order", "desc"}, {"preview", "true"}, {"page", "1"}}},
        {"", nullptr, nullptr, "", "", SortItem::None, SortOrder::None, {{"preview", "true"}, {"page", "1"}}},
        {nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::StartTimecode, SortOrder::Ascending,
         {{"item", "starttimecode"}, {"order", "asc"}, {"preview", "true"}, {"page", "1"}}},
        {nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::Duration, static_cast<SortOrder>(3),
         {{"item", "duration"}, {"preview", "true"}, {"page", "1"}}},
        {nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::UserClipName, SortOrder::None,
         {{"item", "userclipname"}, {"preview", "true"}, {"page", "1"}}},
    };
    for (const auto& c : cases)
    {
        Serve({{200, FeedText::Page({}, false)}});
        ComPtr<IDataElementList> list;
        EXPECT_EQ(S_FALSE, m_pService->GetShotList(0, 0, c.globalShotId, c.pFrom, c.pTo, c.user, c.media, c.item,
                                                   c.order, nullptr, nullptr, &list, nullptr));
        ASSERT_EQ(1u, m_pClient->Sent().size());
        EXPECT_EQ("http://127.0.0.1:9/api/rest/shots/atom", m_pClient->Sent()[0].url);
        EXPECT_EQ(appfw::net::HttpRequestType::GET, m_pClient->Sent()[0].type);
        EXPECT_EQ(0, m_pClient->Sent()[0].timeout);
        // The comparison covers the order of the parameters as well as their values.
        EXPECT_EQ(c.expected, m_pClient->Sent()[0].queryParams);
    }
}

TEST_F(ShotFeedTest, UnknownSortItemSendsNothing)
{
    Serve({{200, FeedText::Page({}, false)}});
    const int before = BaseObject::m_activeObjects.load();
    appfw::IErrorInfo* pError = nullptr;
    IDataElementList* pList = nullptr;
    for (int item : {5, -1})
    {
        EXPECT_EQ(E_INVALIDARG,
                  m_pService->GetShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          static_cast<SortItem>(item), SortOrder::None, nullptr, nullptr, &pList,
                                          &pError));
    }
    EXPECT_EQ(nullptr, pList);
    EXPECT_EQ(nullptr, pError);
    EXPECT_TRUE(m_pClient->Sent().empty());
    EXPECT_EQ(before, BaseObject::m_activeObjects.load());
}

TEST_F(ShotFeedTest, PagesAreReadFromTheFirstPageUpToTheLimit)
{
    const struct
    {
        int firstPage;
        int maxPages;
        std::vector<PagedHttpClient::Page> replies;
        // S_OK means that as many pages were read as the limit allows; S_FALSE means that the
        // reading ended earlier or had no limit. First page 3 with limit 2 reads pages 3 and 4 and
        // gives S_OK, while limit 3 with a single page gives S_FALSE.
        HRESULT expected;
        // Pages asked for, which include a refused one: with the 500 for page 2 the list is "1",
        // "2" although only page 1 gave entries. In the looping feed page 2 links back to page 1,
        // so the third reply, a 500, is never asked for.
        std::vector<std::string> pages;
        // What the last page read said, unless the feed loops. It stays true when page 2 is
        // refused and when page 2147483647 has a next link, since one more would overflow an int.
        bool hasNext;
        int count;
        int total;
    } cases[] = {
        // No limit: until a page has no next link.
        {0, 0,
         {{200, FeedText::Page(FeedText::Entries(1, 2), true, 5)},
          {200, FeedText::Page(FeedText::Entries(3, 3), false, 5)}},
         S_FALSE, {"1", "2"}, false, 5, 5},
        // The limit reached while further pages exist.
        {3,
         2,
         {{200, FeedText::Page(FeedText::Entries(1, 2), true, 9, "http://127.0.0.1/atom?page=4")},
          {200, FeedText::Page(FeedText::Entries(3, 2), true, 9, "http://127.0.0.1/atom?page=5")}},
         S_OK,
         {"3", "4"},
         true,
         4,
         9},
        // A page that links back to a page already read ends the paging: the
        // feed loops.
        {1,
         0,
         {{200, FeedText::Page(FeedText::Entries(1, 2), true, 9, "http://127.0.0.1/atom?page=1")},
          {200, FeedText::Page(FeedText::Entries(3, 2), true, 9, "http://127.0.0.1/atom?page=1")},
          {500, ""}},
         S_FALSE,
         {"1", "2"},
         false,
         4,
         9},
        // Fewer pages than the limit.
        {1, 3, {{200, FeedText::Page(FeedText::Entries(1, 1), false, 1)}}, S_FALSE, {"1"}, false, 1, 1},
        // The first page refused: an empty list, no error.
        {1, 1, {{404, ""}}, S_FALSE, {"1"}, false, 0, 0},
        // A later page refused: the pages read so far stay.
        {1, 5, {{200, FeedText::Page(FeedText::Entries(1, 2), true, 7)}, {500, ""}}, S_FALSE, {"1", "2"}, true, 2, 7},
        // The page numbers end with the largest int.
        {2147483647, 0, {{200, FeedText::Page(FeedText::Entries(1, 1), true, 7)}}, S_FALSE, {"2147483647"}, true,
         1, 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "firstPage " << c.firstPage << " maxPages " << c.maxPages);
        Serve(c.replies);
        ComPtr<IDataElementList> list;
        // Starting from the opposite value, and from -1 for the total, shows that both are written
        // even when the first page is refused.
        bool hasNext = !c.hasNext;
        int total = -1;
        appfw::IErrorInfo* pError = nullptr;
        EXPECT_EQ(c.expected, List(c.firstPage, c.maxPages, list, &hasNext, &total, &pError));
        EXPECT_EQ(nullptr, pError);
        EXPECT_EQ(c.pages, Pages());
        EXPECT_EQ(c.hasNext, hasNext);
        ASSERT_TRUE(list);
        EXPECT_EQ(c.count, list->GetElementCount());
        EXPECT_EQ(23, static_cast<int>(list->GetElementType()));
        EXPECT_EQ(c.total, total);
    }
}

TEST_F(ShotFeedTest, EntriesBecomeShotElements)
{
    // Two links, two dates with different offsets and an unknown element in one entry. The offsets
    // are read as minutes: +09:00 gives 540 and -05:30 gives -(5 * 60 + 30) = -330.
    const std::string full =
        "<entry><title>1203</title><id>urn:zephrant:shot:1203</id>"
        "<link rel='alternate' href='h1' type='t1' src='s1'/><link rel='other' href='h2'/>"
        "<icon rel='icon' href='i' src='is' type='image/jpeg'/>"
        "<updated>2024-03-07T12:30:05+09:00</updated><published>2024-03-07T05:06:07-05:30</published>"
        "<author><name>Ann</name><uri>u</uri></author>"
        "<category scheme='urn:zephrant:category' term='news' options='o'/><unknown/>" +
        FeedText::Content("A001C002") + "</entry>";
    const std::string noContent = "<entry><title>2</title><updated>not a date</updated></entry>";
    // Content that holds no clip document keeps the entry out of the list, whereas an entry
    // without content stays in. The next two have no title and are left out as well.
    const std::string otherContent = "<entry><title>3</title><content><Other/></content></entry>";
    const std::string empty = "<entry/>";
    const std::string textOnly = "<entry>text</entry>";
    Serve({{200, FeedText::Page({full, noContent, otherContent, empty, textOnly}, false)}});

    ComPtr<IDataElementList> list;
    ASSERT_EQ(S_FALSE, List(1, 0, list));
    ASSERT_EQ(2, list->GetElementCount());

    auto shot = Shot(list, 0);
    EXPECT_STREQ("1203", shot->GetTitle());
    EXPECT_STREQ("urn:zephrant:shot:1203", shot->GetID());
    EXPECT_EQ(2024, shot->GetUpdated()->year);
    EXPECT_EQ(5, shot->GetUpdated()->second);
    EXPECT_EQ(540, shot->GetUpdated()->offset);
    EXPECT_EQ(-330, shot->GetPublished()->offset);
    // The last link wins as a whole.
    EXPECT_STREQ("other", shot->GetLink()->GetRel());
    EXPECT_STREQ("h2", shot->GetLink()->GetHref());
    EXPECT_STREQ("", shot->GetLink()->GetSrc());
    EXPECT_STREQ("", shot->GetLink()->GetType());
    EXPECT_STREQ("is", shot->GetIcon()->GetSrc());
    EXPECT_STREQ("image/jpeg", shot->GetIcon()->GetType());
    EXPECT_STREQ("Ann", shot->GetAuthor()->GetName());
    EXPECT_STREQ("u", shot->GetAuthor()->GetURI());
    EXPECT_STREQ("news", shot->GetCategory()->GetTerm());
    EXPECT_STREQ("o", shot->GetCategory()->GetOptions());
    ASSERT_NE(nullptr, shot->GetContent()->GetClip());
    EXPECT_STREQ("A001C002", shot->GetContent()->GetClip()->GetClipName());
    EXPECT_EQ(MetadataSpecType::ClipMetadata, shot->GetContent()->GetClip()->GetSpecVer()->GetMetadataSpecType());

    // Without content: in the list, every part present and empty.
    auto bare = Shot(list, 1);
    EXPECT_STREQ("2", bare->GetTitle());
    // A date that cannot be read gives an empty time with year 0 and does not cost the entry.
    EXPECT_EQ(0, bare->GetUpdated()->year);
    ASSERT_NE(nullptr, bare->GetLink());
    ASSERT_NE(nullptr, bare->GetIcon());
    ASSERT_NE(nullptr, bare->GetAuthor());
    ASSERT_NE(nullptr, bare->GetCategory());
    ASSERT_NE(nullptr, bare->GetContent());
    EXPECT_STREQ("", bare->GetContent()->GetContentXml());
    // The content element is there without a clip, so callers have to test the clip for null, not
    // the content.
    EXPECT_EQ(nullptr, bare->GetContent()->GetClip());
}

// One entry that cannot be read costs only itself: the page's other entries
// are read, and the log says which entry was passed over (its place, and its
// id and global shot id where its text shows them) and why. A
// processing instruction is read as XML allows, anywhere in an entry or
// between entries; "<?" inside character data is text.
TEST_F(ShotFeedTest, OneEntryThatCannotBeReadCostsOnlyItself)
{
    ComPtr<RecordingLogManager> log(new RecordingLogManager());
    m_pService->SetLogManager(log);
    // Each level takes 3 bytes to open and 4 to close, 700000 in all. That stays below the 1048576
    // bytes read at most, so the entry is passed over for its depth and not for its size.
    std::string nested;
    for (int i = 0; i < 100000; ++i)
        nested += "<n>";
    for (int i = 0; i < 100000; ++i)
        nested += "</n>";
    std::string attributes = "<entry><title>5</title><link";
    // Attributes a0 to a64, one more than the 64 allowed.
    for (int i = 0; i < 65; ++i)
        attributes += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    attributes += "/></entry>";
    // Places are counted over entries only. The instruction between the entries takes none, so the
    // oversized entry, fifth in this list, is reported as Entry=4.
    Serve({{200, FeedText::Page({FeedText::Entry("1"), "<entry><title>2</title><id>urn:2</id>" + nested + "</entry>",
                                 "<entry><title>10<?note inside the title?>03</title><?note?><id>urn:3</id></entry>",
                                 "<?note between the entries?>",
                                 "<entry><title>" + std::string(1024 * 1024, '9') + "</title><id>urn:4</id>" +
                                     "<content><GlobalShotID>G\n4</GlobalShotID></content></entry>",
                                 attributes,
                                 FeedText::Entry("6"),
                                 "<entry><title>7</title><id><![CDATA[<?not an instruction?>]]></id></entry>"},
                                false)}});

    ComPtr<IDataElementList> list;
    ASSERT_EQ(S_FALSE, List(1, 0, list));
    std::vector<std::string> titles;
    for (int i = 0; i < list->GetElementCount(); ++i)
        titles.push_back(Shot(list, i)->GetTitle());
    EXPECT_EQ((std::vector<std::string>{"1", "1003", "6", "7"}), titles);
    EXPECT_STREQ("urn:3", Shot(list, 1)->GetID());
    EXPECT_STREQ("<?not an instruction?>", Shot(list, 3)->GetID());

    std::vector<std::string> passedOver;
    for (const auto& line : log->Lines())
    {
        if (line.message.find("Feed entry passed over.") != std::string::npos)
            passedOver.push_back(line.message);
    }
    ASSERT_EQ(3u, passedOver.size());
    EXPECT_NE(std::string::npos, passedOver[0].find("XML_ELEMENT_DEPTH_EXCEEDED")) << passedOver[0];
    EXPECT_NE(std::string::npos, passedOver[0].find(": Path=/rest/shots/atom, Page=1, Entry=2")) << passedOver[0];
    EXPECT_NE(std::string::npos, passedOver[1].find("bytes, more than the 1048576 read at most")) << passedOver[1];
    EXPECT_NE(std::string::npos, passedOver[0].find("Entry=2, Id=urn:2")) << passedOver[0];
    // The id comes after the 1048576 bytes of the title and is still found, because the text is
    // searched even though the entry is not read. The line break in the global shot id is written
    // as a question mark, which keeps the message on one line.
    EXPECT_NE(std::string::npos, passedOver[1].find("Entry=4, Id=urn:4, GlobalShotID=G?4")) << passedOver[1];
    EXPECT_NE(std::string::npos, passedOver[2].find("more than 64 attributes")) << passedOver[2];
    EXPECT_EQ(std::string::npos, passedOver[2].find("Id=")) << passedOver[2];
}

// A page of thousands of entries is mostly read for its titles: each
// entry's clip tree is made when it is first asked for, below its content.
TEST_F(ShotFeedTest, ClipTreesAreMadeWhenFirstAskedFor)
{
    constexpr int kEntries = 50;
    Serve({{200, FeedText::Page(FeedText::Entries(1, kEntries), false)}});
    ComPtr<IDataElementList> list;
    ASSERT_TRUE(SUCCEEDED(List(1, 0, list)));
    ASSERT_EQ(kEntries, list->GetElementCount());

    // Counted after the list is read, so what is added from here on comes from asking for the
    // clips. Trees made during the read would already be part of this number, and the check for 2
    // * 50 = 100 new objects at the end would fail.
    const int read = BaseObject::m_activeObjects.load();
    for (int i = 0; i < kEntries; ++i)
    {
        // A borrowed pointer: the ComPtr returned by Shot() is gone after this statement, and the
        // list is what keeps the entry alive.
        IClipContentElement* pContent = Shot(list, i)->GetContent();
        IClipElement* pClip = pContent->GetClip();
        ASSERT_NE(nullptr, pClip);
        EXPECT_EQ(pClip, pContent->GetClip());
        EXPECT_STREQ(("C" + std::to_string(i + 1)).c_str(), pClip->GetClipName());
        // GetParentElement() returns another interface of the same object, so the content is asked
        // for that interface before the addresses are compared.
        ComPtr<IDataElement> pContentElement;
        ASSERT_EQ(S_OK, pContent->QueryInterface(IID_IDataElement, reinterpret_cast<void**>(&pContentElement)));
        EXPECT_EQ(pContentElement.Get(), pClip->GetParentElement());
    }
    EXPECT_GE(BaseObject::m_activeObjects.load() - read, 2 * kEntries) << "trees made by the read";
}

TEST_F(ShotFeedTest, ShotNumberReadsTheCountsOfOneReply)
{
    // The reply also has a next link and an entry, which GetShotNumber() does not follow or need:
    // one request is sent.
    Serve({{200, "<feed><opensearch:totalResults>42</opensearch:totalResults><opensearch:startIndex>21"
                 "</opensearch:startIndex><opensearch:itemsPerPage>20</opensearch:itemsPerPage>"
                 "<link rel='next' href='n'/>" +
                     FeedText::Entry("1") + "</feed>"}});
    ComPtr<IKeyValueCollection> query;
    ASSERT_EQ(S_OK, m_pService->CreateKeyValueCollection(&query));
    // maximum and lastupdate are left out of the request; of the three keys only user is sent on.
    query->Add("maximum", "3");
    query->Add("lastupdate", "20240101");
    query->Add("user", "u1");

    ComPtr<IShotNumberElement> number;
    ASSERT_EQ(S_OK, m_pService->GetShotNumber(query, &number, nullptr));
    EXPECT_EQ(42, number->GetTotal());
    EXPECT_EQ(21, number->GetStartIndex());
    EXPECT_EQ(20, number->GetItemsPerPage());
    EXPECT_EQ(nullptr, number->GetParentElement());
    ASSERT_EQ(1u, m_pClient->Sent().size());
    EXPECT_EQ((Params{{"user", "u1"}}), m_pClient->Sent()[0].queryParams);
}

TEST_F(ShotFeedTest, ShotNumberFailsOnARefusedReply)
{
    // A 404 that gives GetShotList() an empty list is a failure here, and the error text carries
    // E_FAIL as 0x80004005.
    Serve({{404, ""}});
    ComPtr<IShotNumberElement> number;
    ComPtr<appfw::IErrorInfo> error;
    EXPECT_EQ(E_FAIL, m_pService->GetShotNumber(nullptr, &number, &error));
    EXPECT_FALSE(number);
    EXPECT_EQ("WebService::GetShotNumber()", ErrorText::Source(error));
    EXPECT_EQ("[0x80004005] HTTP Response : 404 Server Error", ErrorText::Error(error));
}

TEST_F(ShotFeedTest, AReplyThatIsNotXmlFailsTheOperation)
{
    // The text says why the page does not read.
    const struct
    {
        const char* body;
        // Only the start of the error text is compared; what follows the parser's error name is
        // left open. The body with only a comment parses but has no root element, so its text
        // differs.
        const char* error;
    } cases[] = {
        {"garbage", "[0x80004005] Failed to parse XML content.(Error=XML_ERROR_"},
        {"", "[0x80004005] Failed to parse XML content.(Error=XML_ERROR_EMPTY_DOCUMENT"},
        {"<feed><entry>", "[0x80004005] Failed to parse XML content.(Error=XML_ERROR_"},
        {"<feed><entry><title>1</entry></feed>", "[0x80004005] Failed to parse XML content.(Error=XML_ERROR_"},
        {"<!-- only a comment -->", "[0x80004005] Failed to parse XML content.(no root element)"},
    };
    for (const auto& c : cases)
    {
        const char* body = c.body;
        SCOPED_TRACE(body);
        // No client is set at this point, in the first round or after the reset at the end of a
        // round, so each round starts from the same state.
        const int before = BaseObject::m_activeObjects.load();
        // The bad body comes as page 2. Unlike a refused page 2, it discards the two entries
        // already read, and the call returns no list.
        Serve({{200, FeedText::Page(FeedText::Entries(1, 2), true)}, {200, body}});

        ComPtr<IDataElementList> list;
        ComPtr<appfw::IErrorInfo> listError;
        EXPECT_EQ(E_FAIL, List(1, 0, list, nullptr, nullptr, &listError));
        EXPECT_FALSE(list);
        EXPECT_EQ("WebService::GetShotList()", ErrorText::Source(listError));
        EXPECT_EQ(0u, ErrorText::Error(listError).find(c.error)) << ErrorText::Error(listError);

        Serve({{200, body}});
        ComPtr<IShotNumberElement> number;
        ComPtr<appfw::IErrorInfo> numberError;
        EXPECT_EQ(E_FAIL, m_pService->GetShotNumber(nullptr, &number, &numberError));
        EXPECT_FALSE(number);
        EXPECT_EQ(0u, ErrorText::Error(numberError).find(c.error)) << ErrorText::Error(numberError);

        EXPECT_EQ(E_FAIL, List(1, 0, list)); // without an error pointer
        // Error objects and the client are released first, so that the count shows only what the
        // failed calls left behind.
        listError.Reset();
        numberError.Reset();
        m_pClient.Reset();
        m_pService->SetHttpClient(nullptr);
        EXPECT_EQ(before, BaseObject::m_activeObjects.load());
    }
}

TEST_F(ShotFeedTest, AFailedSendIsReportedWithItsCode)
{
    // The top bit makes it a failure code, and it differs from E_FAIL, so the test can tell that
    // the client's own code is passed through.
    const HRESULT sendFailure = static_cast<HRESULT>(0xA0050015u);
    ComPtr<FakeHttpClient> client(new FakeHttpClient());
    // The reply is a 404 and the send itself fails. The failed send decides: there is no empty
    // list as for a 404 that was received normally.
    client->Reply(404, "Not Found", "", sendFailure);
    Use(client);

    ComPtr<IDataElementList> list;
    ComPtr<appfw::IErrorInfo> error;
    EXPECT_EQ(sendFailure, List(1, 0, list, nullptr, nullptr, &error));
    EXPECT_FALSE(list);
    EXPECT_EQ("WebService::GetShotList()", ErrorText::Source(error));
    EXPECT_EQ("[0xA0050015] Failed to send HTTP request. : 404 Not Found", ErrorText::Error(error));
}

} // namespace
