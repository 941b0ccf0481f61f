/*
 * Checks the metadata calls of WebService against scripted HTTP replies: what a call sends, which
 * parts of an answer reach the returned elements, and how results and error objects come back. The
 * fixture holds a service with fixed settings and a client that records its requests. A test
 * queues a reply, calls the service, then reads Sent() and the returned list or entry. Replies are
 * mostly built from FullEntry and Feed(); posted bodies are compared as whole texts once
 * WithoutTimeStamp() has masked the one part that changes from run to run.
 */
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ErrorText.h"
#include "FakeHttpClient.h"
#include "PagedHttpClient.h"
#include "Trellick/SDK/IClipMetaAccessElement.h"
#include "Trellick/SDK/IClipMetaMemoElement.h"
#include "Trellick/SDK/IClipMetaMemoListElement.h"
#include "Trellick/SDK/IClipMetaNewsElement.h"
#include "Trellick/SDK/IClipMetaScenarioElement.h"
#include "Trellick/SDK/IClipMetaShootElement.h"
#include "Trellick/SDK/IClipMetaShootLocationElement.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IEntryCategoryElement.h"
#include "Trellick/SDK/IEntryContentClipMetadataElement.h"
#include "Trellick/SDK/IEntryContentElement.h"
#include "Trellick/SDK/IEntryContentExpirationElement.h"
#include "Trellick/SDK/IEntryLinkElement.h"
#include "Trellick/SDK/IEntrySummaryElement.h"
#include "Trellick/SDK/IEntrySummaryStatusElement.h"
#include "Trellick/SDK/IMetadataEntryElement.h"
#include "Trellick/SDK/IMetadataFeedElement.h"
#include "Trellick/SDK/IUserElement.h"
#include "WebService/WebService.h"

using namespace Trellick::SDK;
using appfw::net::HttpRequestType;

namespace {

const std::string Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const char BaseUrl[] = "http://127.0.0.1:9/api/";

// Holds more than some calls hand on. Content, summary, contributors and the link's src are
// dropped by one reader or another, and the tests check kept and dropped values alike.
const std::string FullEntry =
    "<entry><title>T &amp; U</title><link rel=\"edit\" href=\"h\" src=\"s\" type=\"t\"/><id>urn:1</id>"
    "<updated>2024-05-01T09:30:00+09:00</updated><published>2024-04-01T08:00:00+00:00</published>"
    "<author><name>ann</name><uri>u:ann</uri></author>"
    "<contributor><name>bob</name><uri>u:bob</uri></contributor><contributor><name>cy</name></contributor>"
    "<category scheme=\"sc\" term=\"te\" options=\"op\"/>"
    "<content><Expiration><RecordHours>1</RecordHours></Expiration></content>"
    "<summary><Status><Progress>80</Progress><error>E</error><message>M</message></Status><Sent>x</Sent></summary>"
    "</entry>";

// With hasNext the feed has two links instead of one. The href of the second is a dummy, since
// reading on counts the page number up and does not follow the address.
std::string Feed(const std::string& entries, bool hasNext, const std::string& title = "F")
{
    return "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>" + title +
           "</title><link rel=\"self\" href=\"me\" src=\"fs\" type=\"ft\"/>" +
           (hasNext ? "<link rel=\"next\" href=\"never-requested\"/>" : "") +
           "<author><name>svc</name><uri>u:svc</uri></author><updated>2024-02-03T04:05:06+01:00</updated>"
           "<id>fid</id>" +
           entries + "</feed>";
}

// The body with its "updated" time stamp replaced by "NOW", after checking its form.
std::string WithoutTimeStamp(const std::string& body)
{
    // Needs seconds and a signed numeric offset, so 2024-05-01T09:30:00+09:00 matches while a
    // stamp ending in Z does not. The digit layout is checked, not the ranges.
    static const std::regex stamp("<updated>[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}"
                                  "</updated>");
    // ASSERT macros return without a value and so cannot stand in a function that returns a
    // string. On a mismatch the body comes back unmasked and the caller's comparison fails too.
    EXPECT_TRUE(std::regex_search(body, stamp)) << body;
    return std::regex_replace(body, stamp, "<updated>NOW</updated>");
}

// Gives a borrowed pointer, or nullptr when the element is missing or lacks the interface. iid
// must belong to T, since the cast through void** hides a mismatch from the compiler.
template <class T>
T* Item(IDataElementList* pList, int index, const GUID& iid)
{
    IDataElement* pElement = pList->GetElement(index);
    T* pItem = nullptr;
    if (pElement == nullptr || FAILED(pElement->QueryInterface(iid, reinterpret_cast<void**>(&pItem))))
        return nullptr;
    pItem->Release(); // the list keeps it alive
    return pItem;
}

class MetadataEntryOperationTest : public ::testing::Test
{
protected:
    MetadataEntryOperationTest() : m_pService(new WebService()) { UseClient(new FakeHttpClient()); }

    // Hands the service its settings and the client, and keeps the client in m_pClient so a test
    // can queue replies and read requests. After a second call, m_pClient->Sent() shows the new
    // client's requests and not those of the earlier one.
    void UseClient(FakeHttpClient* pClient)
    {
        m_pClient = pClient;
        NetworkSettings settings;
        settings.url = BaseUrl;
        // The blanks and markup characters make escaping visible: the user ID turns up as escaped
        // text in posted XML and as demo%20%3C%26%3E%20user in a path.
        settings.userId = "demo <&> user";
        settings.password = "pw";
        m_pService->SetNetworkSettings(settings);
        m_pService->SetHttpClient(m_pClient);
    }

    // A filled entry as a caller builds it for registration.
    ComPtr<IMetadataEntryElement> FilledEntry()
    {
        ComPtr<IMetadataEntryElement> entry;
        EXPECT_EQ(S_OK, m_pService->CreateMetadataEntry(&entry));
        entry->SetTitle("News <1> & \"2\"");
        entry->SetID("id-1");
        ComPtr<IUserElement> contributor;
        entry->GetContributorList()->InsertElement(-1, IID_IUserElement, reinterpret_cast<void**>(&contributor));
        contributor->SetName("kim");
        contributor->SetURI("not sent");
        ComPtr<IEntryCategoryElement> category;
        entry->CreateCategory(&category);
        category->SetTerm("te");
        ComPtr<IEntryContentElement> content;
        entry->CreateContent(&content);
        ComPtr<IEntryContentExpirationElement> expiration;
        content->CreateExpiration(&expiration);
        expiration->SetRecordHours("24");
        expiration->SetDeadline("2024-06-01");
        ComPtr<IEntryContentClipMetadataElement> clip;
        content->CreateClipMetadata(&clip);
        // Both flags are set, yet the expected document has a ClipMetadata element without
        // attributes: registration does not write them.
        clip->SetConfirm(true);
        clip->SetImmediate(true);
        clip->SetMetaName("Meta");
        clip->SetUserClipName("Clip");
        ComPtr<IClipMetaAccessElement> access;
        clip->CreateAccess(&access);
        access->SetCreator("Cre");
        ComPtr<IClipMetaShootElement> shoot;
        clip->CreateShoot(&shoot);
        shoot->SetShooter("Sho");
        ComPtr<IClipMetaShootLocationElement> location;
        shoot->CreateLocation(&location);
        location->SetPlaceName("Pl");
        // Altitude and longitude stay unset and are left out of the document, unlike an unset
        // TakeNo or Reporter, which is written as an empty element.
        location->SetLatitude("35.6");
        ComPtr<IClipMetaScenarioElement> scenario;
        clip->CreateScenario(&scenario);
        scenario->SetProgramName("Pro");
        scenario->SetSceneNo("4");
        ComPtr<IClipMetaNewsElement> news;
        clip->CreateNews(&news);
        news->SetObject("Obj");
        ComPtr<IClipMetaMemoListElement> memoList;
        clip->CreateMemoList(&memoList);
        ComPtr<IClipMetaMemoElement> memo;
        memoList->CreateMemo(&memo);
        memo->SetText("memo");
        ComPtr<IUserElement> author;
        // The posted author is the user ID from the network settings, so the name set here must
        // not show up. The summary below is left out as a whole.
        entry->CreateAuthor(&author);
        author->SetName("never sent");
        ComPtr<IEntrySummaryElement> summary;
        entry->CreateSummary(&summary);
        summary->SetSent("never sent");
        return entry;
    }

    ComPtr<WebService> m_pService;
    ComPtr<FakeHttpClient> m_pClient;
};

TEST_F(MetadataEntryOperationTest, WithoutClientNothingIsSent)
{
    ComPtr<WebService> pService(new WebService());
    ComPtr<IDataElementList> list;
    ComPtr<IMetadataEntryElement> entry;
    EXPECT_EQ(AFW_E_NOT_OPEN, pService->GetMetadataList(1, &list, nullptr));
    // The missing client is noticed before the null out pointer; with a client the same call gives
    // E_POINTER.
    EXPECT_EQ(AFW_E_NOT_OPEN, pService->GetMetadataList(1, nullptr, nullptr));
    EXPECT_EQ(AFW_E_NOT_OPEN, pService->GetMetadata(1, &entry, nullptr));
    EXPECT_EQ(AFW_E_NOT_OPEN, pService->DeleteMetadata(1, nullptr));
    EXPECT_EQ(AFW_E_NOT_OPEN, pService->GetAssignedMetadataList(nullptr, nullptr, 1, &list, nullptr));
    EXPECT_EQ(AFW_E_NOT_OPEN, pService->SendMetadata(nullptr, "SN", "t", "", "src", nullptr));
    EXPECT_EQ(AFW_E_NOT_OPEN, pService->RegisterMetadata(nullptr, nullptr));

    // Handing out an empty entry needs no client.
    ASSERT_EQ(S_OK, pService->CreateMetadataEntry(&entry));
    EXPECT_EQ(22, static_cast<int>(entry->GetElementType()));
    EXPECT_EQ(nullptr, entry->GetContent());
    EXPECT_EQ(E_POINTER, pService->CreateMetadataEntry(nullptr));
}

// With a client in place the null pointers are what is refused, and the empty request record shows
// that this happens before anything is sent.
TEST_F(MetadataEntryOperationTest, NullOutPointersAreRefused)
{
    EXPECT_EQ(E_POINTER, m_pService->GetMetadataList(1, nullptr, nullptr));
    EXPECT_EQ(E_POINTER, m_pService->GetMetadata(1, nullptr, nullptr));
    EXPECT_EQ(E_POINTER, m_pService->GetAssignedMetadataList(nullptr, nullptr, 1, nullptr, nullptr));
    EXPECT_EQ(E_POINTER, m_pService->RegisterMetadata(nullptr, nullptr));
    EXPECT_TRUE(m_pClient->Sent().empty());
}

TEST_F(MetadataEntryOperationTest, ListingCopiesFeedValuesAndEntries)
{
    m_pClient->Reply(200, "OK", Feed(FullEntry + "<entry><title>bare</title></entry>", true));
    ComPtr<IDataElementList> list;
    ASSERT_EQ(S_OK, m_pService->GetMetadataList(2, &list, nullptr));

    ASSERT_EQ(1u, m_pClient->Sent().size());
    const FakeHttpClient::SentRequest& sent = m_pClient->Sent()[0];
    EXPECT_EQ(HttpRequestType::GET, sent.type);
    EXPECT_EQ("http://127.0.0.1:9/api/rest/metadata/atom", sent.url);
    // The page travels as a separate query parameter here, while GetAssignedMetadataList() writes
    // it into the URL.
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"page", "2"}}), sent.queryParams);
    EXPECT_EQ(0, sent.timeout);

    EXPECT_EQ(64, static_cast<int>(list->GetElementType()));
    EXPECT_EQ(nullptr, list->GetParentElement());
    ASSERT_EQ(1, list->GetElementCount());
    IMetadataFeedElement* pFeed = Item<IMetadataFeedElement>(list, 0, IID_IMetadataFeedElement);
    ASSERT_NE(nullptr, pFeed);
    EXPECT_STREQ("F", pFeed->GetTitle());
    EXPECT_STREQ("fid", pFeed->GetID());
    EXPECT_EQ(6, pFeed->GetUpdated()->second);
    EXPECT_STREQ("svc", pFeed->GetAuthor()->GetName());
    // The feed carries u:svc as its author's URI, but this call does not copy it, though it does
    // copy the URI of an entry's author further down.
    EXPECT_STREQ("", pFeed->GetAuthor()->GetURI());
    ASSERT_EQ(2, pFeed->GetLinkList()->GetElementCount());
    IEntryLinkElement* pLink = Item<IEntryLinkElement>(pFeed->GetLinkList(), 0, IID_IEntryLinkElement);
    EXPECT_STREQ("self", pLink->GetRel());
    EXPECT_STREQ("fs", pLink->GetSrc());
    EXPECT_STREQ("ft", pLink->GetType());

    ASSERT_EQ(2, pFeed->GetEntryList()->GetElementCount());
    IMetadataEntryElement* pEntry = Item<IMetadataEntryElement>(pFeed->GetEntryList(), 0, IID_IMetadataEntryElement);
    EXPECT_STREQ("T & U", pEntry->GetTitle());
    EXPECT_STREQ("s", pEntry->GetLink()->GetSrc());
    EXPECT_STREQ("u:ann", pEntry->GetAuthor()->GetURI());
    EXPECT_EQ(2, pEntry->GetContributorList()->GetElementCount());
    EXPECT_STREQ("op", pEntry->GetCategory()->GetOptions());
    // The response has both parts for this entry; the listing leaves them out.
    EXPECT_EQ(nullptr, pEntry->GetContent());
    EXPECT_EQ(nullptr, pEntry->GetSummary());

    IMetadataEntryElement* pBare = Item<IMetadataEntryElement>(pFeed->GetEntryList(), 1, IID_IMetadataEntryElement);
    // This entry came with a title only, yet link, author and category exist as objects. They are
    // not null when the response lacks them, whereas content and summary are null even when it has
    // them.
    ASSERT_NE(nullptr, pBare->GetLink());
    ASSERT_NE(nullptr, pBare->GetAuthor());
    ASSERT_NE(nullptr, pBare->GetCategory());
    EXPECT_STREQ("", pBare->GetCategory()->GetTerm());
}

// Page 0 or below reads pages 1, 2, ... while a page links to a next one; a
// page that is not XML ends the reading; a failing page fails the whole call.
TEST_F(MetadataEntryOperationTest, AllPagesAreReadUntilTheLastOrAFailure)
{
    const std::string one = "<entry><title>e</title></entry>";
    const struct
    {
        int page;
        std::vector<PagedHttpClient::Page> pages;
        HRESULT result;
        // Pages scripted beyond this count must stay unread. In the second case the first page has
        // no next link, so 1 of 2 pages is requested.
        size_t requests;
        // Feeds in the returned list, or -1 where the call fails. A page without entries, or with
        // an entry that cannot be read, adds no feed, but its next link is still followed: such a
        // first page leads to 2 requests and 1 feed.
        int feeds;
    } cases[] = {
        {0, {{200, Feed(one, true)}, {200, Feed(one, true)}, {200, Feed(one, false)}}, S_OK, 3, 3},
        {-1, {{200, Feed(one, false)}, {200, Feed(one, true)}}, S_OK, 1, 1},
        {0, {{200, Feed(one, true)}, {200, "not xml"}, {200, Feed(one, false)}}, S_OK, 2, 1},
        {0, {{200, Feed("", true)}, {200, Feed(one, false)}}, S_OK, 2, 1},
        {0, {{200, Feed(one + "<entry><content/></entry>", true)}, {200, Feed(one, false)}}, S_OK, 2, 1},
        {0, {{200, Feed(one, true)}, {500, ""}, {200, Feed(one, false)}}, E_FAIL, 2, -1},
    };
    for (const auto& c : cases)
    {
        UseClient(new PagedHttpClient(c.pages));
        ComPtr<IDataElementList> list;
        ComPtr<appfw::IErrorInfo> error;
        EXPECT_EQ(c.result, m_pService->GetMetadataList(c.page, &list, &error));
        ASSERT_EQ(c.requests, m_pClient->Sent().size());
        // The requests must ask for pages 1, 2, 3 in this order, although the call itself passed 0
        // or -1.
        for (size_t i = 0; i < c.requests; ++i)
            EXPECT_EQ(std::to_string(i + 1), m_pClient->Sent()[i].queryParams.at(0).second);
        if (c.feeds < 0)
        {
            // The page read before the failing one is dropped too: the caller gets no partial
            // list.
            EXPECT_FALSE(list);
            EXPECT_EQ("WebService::GetMetadataList()", ErrorText::Source(error));
            EXPECT_EQ("[0x80004005] HTTP Response : 500 Server Error", ErrorText::Error(error));
        }
        else
        {
            ASSERT_TRUE(list);
            EXPECT_EQ(c.feeds, list->GetElementCount());
            EXPECT_FALSE(error);
        }
    }
}

TEST_F(MetadataEntryOperationTest, SingleEntryIsReadOrAnsweredByItsResult)
{
    m_pClient->Reply(200, "OK", FullEntry);
    ComPtr<IMetadataEntryElement> entry;
    ASSERT_EQ(S_OK, m_pService->GetMetadata(15, &entry, nullptr));
    EXPECT_EQ("http://127.0.0.1:9/api/rest/metadata/15/", m_pClient->Sent().back().url);
    EXPECT_EQ(HttpRequestType::GET, m_pClient->Sent().back().type);
    EXPECT_EQ(nullptr, entry->GetParentElement());
    EXPECT_STREQ("urn:1", entry->GetID());
    EXPECT_EQ(2024, entry->GetPublished()->year);
    IUserElement* pSecond = Item<IUserElement>(entry->GetContributorList(), 1, IID_IUserElement);
    EXPECT_STREQ("cy", pSecond->GetName());
    EXPECT_EQ(nullptr, entry->GetContent());

    const struct
    {
        int status;
        std::string body;
        // S_FALSE stands for a reply that is XML but not a readable entry, such as a feed or an
        // entry without child elements. E_FAIL stands for one that is not XML, is empty or has a
        // failing status.
        HRESULT result;
        // An error object is expected just for the HTTP failure; the 200 and 204 replies that end
        // in E_FAIL leave it empty.
        bool errorObject;
    } cases[] = {
        {200, Feed(FullEntry, false), S_FALSE, false},
        {200, "<entry><content/></entry>", S_FALSE, false},
        {200, "<entry/>", S_FALSE, false},
        {200, "not xml <", E_FAIL, false},
        {204, "", E_FAIL, false},
        {404, "", E_FAIL, true},
    };
    for (const auto& c : cases)
    {
        m_pClient->Reply(c.status, c.status == 404 ? "Not Found" : "OK", c.body);
        ComPtr<IMetadataEntryElement> out;
        ComPtr<appfw::IErrorInfo> error;
        EXPECT_EQ(c.result, m_pService->GetMetadata(-3, &out, &error)) << c.body;
        EXPECT_EQ("http://127.0.0.1:9/api/rest/metadata/-3/", m_pClient->Sent().back().url);
        EXPECT_FALSE(out) << c.body;
        EXPECT_EQ(c.errorObject, static_cast<bool>(error)) << c.body;
    }
}

TEST_F(MetadataEntryOperationTest, DeletionAddressesTheEntryWithoutTrailingSlash)
{
    m_pClient->Reply(200, "OK");
    EXPECT_EQ(S_OK, m_pService->DeleteMetadata(15, nullptr));
    const FakeHttpClient::SentRequest& sent = m_pClient->Sent().back();
    EXPECT_EQ(HttpRequestType::DELETE, sent.type);
    EXPECT_EQ("http://127.0.0.1:9/api/rest/metadata/15", sent.url);
    EXPECT_TRUE(sent.body.empty());
    EXPECT_TRUE(sent.headers.empty());

    m_pClient->Reply(404, "Not Found");
    ComPtr<appfw::IErrorInfo> error;
    EXPECT_EQ(E_FAIL, m_pService->DeleteMetadata(15, &error));
    EXPECT_EQ("WebService::DeleteMetadata()", ErrorText::Source(error));
    EXPECT_EQ("[0x80004005] HTTP Response : 404 Not Found", ErrorText::Error(error));

    // The fourth argument makes the request itself fail, with no HTTP status. That code comes back
    // unchanged instead of being turned into E_FAIL as for the 404.
    m_pClient->Reply(0, "", "", static_cast<HRESULT>(0xA0050022));
    EXPECT_EQ(static_cast<HRESULT>(0xA0050022), m_pService->DeleteMetadata(15, nullptr));
}

TEST_F(MetadataEntryOperationTest, RegistrationPostsTheEntryDocument)
{
    ComPtr<IMetadataEntryElement> entry = FilledEntry();
    m_pClient->Reply(201, "Created");
    ASSERT_EQ(S_OK, m_pService->RegisterMetadata(entry, nullptr));
    const FakeHttpClient::SentRequest& sent = m_pClient->Sent().back();
    EXPECT_EQ(HttpRequestType::POST, sent.type);
    EXPECT_EQ("http://127.0.0.1:9/api/rest/metadata/", sent.url);
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{
                  {"Content-Type", "application/atom+xml; charset=utf-8"}}),
              sent.headers);
    // In title and author &, < and > are escaped while the quotation marks stay as they are. The
    // whole text is compared, so a changed order of elements fails as well as a changed value.
    EXPECT_EQ(Declaration +
                  "<entry xmlns=\"http://www.w3.org/2005/Atom\"><title>News &lt;1&gt; &amp; \"2\"</title>"
                  "<id>id-1</id><updated>NOW</updated><author><name>demo &lt;&amp;&gt; user</name></author>"
                  "<contributor><name>kim</name></contributor><category term=\"te\"/>"
                  "<content type=\"application/xml\"><Expiration><RecordHours>24</RecordHours>"
                  "<Deadline>2024-06-01</Deadline></Expiration><ClipMetadata><MetaName>Meta</MetaName>"
                  "<UserClipName>Clip</UserClipName><Access><Creator>Cre</Creator></Access><Shoot><Shooter>Sho"
                  "</Shooter><Location><PlaceName>Pl</PlaceName><Latitude>35.6</Latitude></Location></Shoot>"
                  "<Scenario><ProgramName>Pro</ProgramName><SceneNo.>4</SceneNo.><TakeNo./></Scenario><News>"
                  "<Reporter/><Purpose/><Object>Obj</Object></News><MemoList><Memo><Text>memo</Text></Memo>"
                  "</MemoList></ClipMetadata></content></entry>",
              WithoutTimeStamp(sent.body));

    m_pClient->Reply(500, "Server Error");
    ComPtr<appfw::IErrorInfo> error;
    EXPECT_EQ(E_FAIL, m_pService->RegisterMetadata(entry, &error));
    EXPECT_EQ("WebService::RegisterMetadata()", ErrorText::Source(error));
}

// An entry that lacks parts is sent with empty texts in their place; a
// category with all attributes is written scheme, options, term.
TEST_F(MetadataEntryOperationTest, RegistrationOfAnEmptyEntryWritesEveryPart)
{
    ComPtr<IMetadataEntryElement> entry;
    m_pService->CreateMetadataEntry(&entry);
    m_pClient->Reply(200, "OK");
    ASSERT_EQ(S_OK, m_pService->RegisterMetadata(entry, nullptr));
    // No setter was called, so this shows what registration supplies itself: user name, time
    // stamp, one empty Memo and empty elements for the other parts. No contributor, coordinates or
    // summary is written.
    EXPECT_EQ(Declaration +
                  "<entry xmlns=\"http://www.w3.org/2005/Atom\"><title/><id/><updated>NOW</updated><author><name>"
                  "demo &lt;&amp;&gt; user</name></author><category/><content type=\"application/xml\"><Expiration>"
                  "<RecordHours/><Deadline/></Expiration><ClipMetadata><MetaName/><UserClipName/><Access><Creator/>"
                  "</Access><Shoot><Shooter/><Location><PlaceName/></Location></Shoot><Scenario><ProgramName/>"
                  "<SceneNo./><TakeNo./></Scenario><News><Reporter/><Purpose/><Object/></News><MemoList><Memo>"
                  "<Text/></Memo></MemoList></ClipMetadata></content></entry>",
              WithoutTimeStamp(m_pClient->Sent().back().body));

    // The category is added to an entry that was already posted, which shows that a registration
    // reads the entry's state at the time of the call.
    ComPtr<IEntryCategoryElement> category;
    entry->CreateCategory(&category);
    category->SetTerm("t");
    category->SetScheme("s");
    category->SetOptions("o");
    ASSERT_EQ(S_OK, m_pService->RegisterMetadata(entry, nullptr));
    EXPECT_NE(std::string::npos,
              m_pClient->Sent().back().body.find("<category scheme=\"s\" options=\"o\" term=\"t\"/>"));
}

TEST_F(MetadataEntryOperationTest, AssignedListingNamesCompanyAndUserInThePath)
{
    const struct
    {
        // nullptr and the empty text both select my_company; for the user they select the user ID
        // of the network settings.
        const char* company;
        const char* user;
        int page;
        // The names are percent-encoded with their slashes: a/../b becomes a%2F..%2Fb and stays
        // one path segment instead of changing the path.
        const char* path;
    } cases[] = {
        {nullptr, nullptr, 3,
         "rest/users/my_company/members/demo%20%3C%26%3E%20user/property/assigned_metadata/atom?page=3"},
        {"", "", 1, "rest/users/my_company/members/demo%20%3C%26%3E%20user/property/assigned_metadata/atom?page=1"},
        {"acme", "kim", 2, "rest/users/acme/members/kim/property/assigned_metadata/atom?page=2"},
        {"a/../b", "k?m#x", 1, "rest/users/a%2F..%2Fb/members/k%3Fm%23x/property/assigned_metadata/atom?page=1"},
    };
    for (const auto& c : cases)
    {
        // The next link must be ignored for a page above 0; the total of 4 requests after the
        // loop, one per case, confirms it.
        m_pClient->Reply(200, "OK", Feed("<entry><title>e</title></entry>", true));
        ComPtr<IDataElementList> list;
        ASSERT_EQ(S_OK, m_pService->GetAssignedMetadataList(c.company, c.user, c.page, &list, nullptr));
        EXPECT_EQ(std::string(BaseUrl) + c.path, m_pClient->Sent().back().url);
        EXPECT_TRUE(m_pClient->Sent().back().queryParams.empty());
    }
    EXPECT_EQ(4u, m_pClient->Sent().size());
}

TEST_F(MetadataEntryOperationTest, AssignedEntriesCarryTheirDeliveryStatus)
{
    // Page -5 reads from page 1 on. The second feed has no entries, so two requests lead to one
    // feed in the list.
    UseClient(new PagedHttpClient({{200, Feed(FullEntry + "<entry><title>bare</title></entry>", true)},
                                   {200, Feed("", false, "second")}}));
    ComPtr<IDataElementList> list;
    ASSERT_EQ(S_OK, m_pService->GetAssignedMetadataList("c", "u", -5, &list, nullptr));
    EXPECT_EQ(2u, m_pClient->Sent().size());
    ASSERT_EQ(1, list->GetElementCount());
    IMetadataFeedElement* pFeed = Item<IMetadataFeedElement>(list, 0, IID_IMetadataFeedElement);
    // For the feed itself this listing keeps the author's URI and drops the link's src, the
    // reverse of GetMetadataList().
    EXPECT_STREQ("u:svc", pFeed->GetAuthor()->GetURI());
    IEntryLinkElement* pFeedLink = Item<IEntryLinkElement>(pFeed->GetLinkList(), 0, IID_IEntryLinkElement);
    EXPECT_STREQ("me", pFeedLink->GetHref());
    EXPECT_STREQ("", pFeedLink->GetSrc());

    IMetadataEntryElement* pEntry = Item<IMetadataEntryElement>(pFeed->GetEntryList(), 0, IID_IMetadataEntryElement);
    EXPECT_STREQ("t", pEntry->GetLink()->GetType());
    EXPECT_STREQ("", pEntry->GetLink()->GetSrc());
    // Both contributors are dropped here, although GetMetadataList() hands them on for the same
    // text.
    EXPECT_EQ(0, pEntry->GetContributorList()->GetElementCount());
    EXPECT_EQ(nullptr, pEntry->GetContent());
    IEntrySummaryStatusElement* pStatus = pEntry->GetSummary()->GetStatus();
    EXPECT_STREQ("80", pStatus->GetProgress());
    EXPECT_STREQ("E", pStatus->GetError());
    EXPECT_STREQ("M", pStatus->GetMessages());
    // The response says x, but Sent is not handed on; the values inside Status are.
    EXPECT_STREQ("", pEntry->GetSummary()->GetSent());

    IMetadataEntryElement* pBare = Item<IMetadataEntryElement>(pFeed->GetEntryList(), 1, IID_IMetadataEntryElement);
    // The response has no summary for this entry, and it still gets one with an empty status, so
    // the progress can be read without a null check.
    ASSERT_NE(nullptr, pBare->GetSummary());
    ASSERT_NE(nullptr, pBare->GetSummary()->GetStatus());
    EXPECT_STREQ("", pBare->GetSummary()->GetStatus()->GetProgress());

    // The page without entries is passed over, then the 503 of page 2 fails the call.
    UseClient(new PagedHttpClient({{200, Feed("", true)}, {503, ""}}));
    ComPtr<IDataElementList> failed;
    ComPtr<appfw::IErrorInfo> error;
    EXPECT_EQ(E_FAIL, m_pService->GetAssignedMetadataList("c", "u", 0, &failed, &error));
    EXPECT_FALSE(failed);
    EXPECT_EQ("WebService::GetAssignedMetadataList()", ErrorText::Source(error));
}

TEST_F(MetadataEntryOperationTest, SendingChecksArgumentsBeforeAnythingElse)
{
    const struct
    {
        // Rows with an empty serial and a null elsewhere expect E_POINTER, which fixes the order:
        // nulls are looked for before empty texts.
        const char* serial;
        const char* title;
        // The id must not be null but may be empty, as the next test sends it. An empty serial,
        // title or source is refused with E_INVALIDARG.
        const char* id;
        const char* source;
        HRESULT result;
    } cases[] = {
        {nullptr, "t", "i", "s", E_POINTER}, {"", nullptr, "i", "s", E_POINTER}, {"", "t", "i", nullptr, E_POINTER},
        {"", "t", nullptr, "s", E_POINTER},  {"", "t", "i", "s", E_INVALIDARG},   {"S", "", "i", "s", E_INVALIDARG},
        {"S", "t", "i", "", E_INVALIDARG},
    };
    // Here the argument check comes before the check for a client, the other way round from the
    // listing and reading calls.
    ComPtr<WebService> pNoClient(new WebService());
    for (const auto& c : cases)
    {
        ComPtr<appfw::IErrorInfo> error;
        EXPECT_EQ(c.result, m_pService->SendMetadata("co", c.serial, c.title, c.id, c.source, &error));
        EXPECT_EQ(c.result, pNoClient->SendMetadata("co", c.serial, c.title, c.id, c.source, nullptr));
        EXPECT_FALSE(error);
    }
    EXPECT_TRUE(m_pClient->Sent().empty());
}

TEST_F(MetadataEntryOperationTest, SendingPostsASmallEntryToTheCamcorder)
{
    m_pClient->Reply(202, "Accepted");
    ASSERT_EQ(S_OK, m_pService->SendMetadata(nullptr, "SN 1/2", "Title & co", "", "rest/metadata/15/?a=1&b", nullptr));
    const FakeHttpClient::SentRequest& sent = m_pClient->Sent().back();
    EXPECT_EQ(HttpRequestType::POST, sent.type);
    EXPECT_EQ("http://127.0.0.1:9/api/rest/users/my_company/camcorders/SN%201%2F2/", sent.url);
    EXPECT_TRUE(sent.headers.empty());
    // The source is part of the content's text, after a blank and src=, and not an attribute; as
    // text its & is escaped. The root has no namespace and the time stamp follows the author,
    // unlike in the registration document.
    EXPECT_EQ(Declaration + "<entry><title>Title &amp; co</title><id/><author><name>demo &lt;&amp;&gt; user</name>"
                            "</author><updated>NOW</updated><content> src=rest/metadata/15/?a=1&amp;b</content>"
                            "</entry>",
              WithoutTimeStamp(sent.body));

    m_pClient->Reply(200, "OK");
    ASSERT_EQ(S_OK, m_pService->SendMetadata("", "SN", "T", "id", "s", nullptr));
    EXPECT_EQ("http://127.0.0.1:9/api/rest/users/my_company/camcorders/SN/", m_pClient->Sent().back().url);

    // A status just above the 2xx range is a failure as well and fills the error object.
    m_pClient->Reply(300, "Multiple Choices");
    ComPtr<appfw::IErrorInfo> error;
    EXPECT_EQ(E_FAIL, m_pService->SendMetadata("acme", "SN", "T", "id", "s", &error));
    EXPECT_EQ("WebService::SendMetadata()", ErrorText::Source(error));
    EXPECT_EQ("[0x80004005] HTTP Response : 300 Multiple Choices", ErrorText::Error(error));
}

} // namespace
