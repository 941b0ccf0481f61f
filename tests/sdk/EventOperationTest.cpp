/*
 * Checks how the web service turns event calls into HTTP requests and turns the replies into
 * elements or error objects. The fixture joins a WebService to a FakeHttpClient: a test sets a
 * reply, calls the service, then looks at the recorded request and at what came back. A reply
 * stays in force until it is replaced, and the record of requests grows during a test, so loops
 * look at its last entry. The element and its list are also tested by themselves, without a
 * service.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ErrorText.h"
#include "Event/EventEntryElement.h"
#include "Event/EventEntryElementList.h"
#include "FakeHttpClient.h"
#include "Trellick/SDK/IEventEntryElement.h"
#include "WebService/WebService.h"

using namespace Trellick::SDK;
using appfw::net::HttpRequestType;

namespace {

// Posted bodies are compared as whole strings, so this and Entry must match the written XML to the
// byte.
const std::string Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string Entry = "<entry xmlns=\"http://www.w3.org/2005/Atom\">";
using Params = std::vector<std::pair<std::string, std::string>>;

// The next link gives the query test something to catch: a service that followed it would send a
// second request.
std::string EventFeed(const std::string& entries)
{
    return "<?xml version=\"1.0\"?><feed xmlns=\"http://www.w3.org/2005/Atom\"><title>events</title>"
           "<link rel=\"next\" href=\"http://127.0.0.1:9/rest/events/atom?page=2\"/>" +
           entries + "</feed>";
}

// The index must lie within the list, because the element is used at once. The returned ComPtr
// owns the reference that QueryInterface hands out.
ComPtr<IEventEntryElement> EventAt(IDataElementList* pList, int index)
{
    ComPtr<IEventEntryElement> pEvent;
    pList->GetElement(index)->QueryInterface(IID_IEventEntryElement, reinterpret_cast<void**>(&pEvent));
    return pEvent;
}

// The offset counts too: midnight fields with an offset of 540 would not pass as an unset date.
bool IsZero(const DateTimeOffset& d)
{
    return d.year == 0 && d.month == 0 && d.day == 0 && d.hour == 0 && d.minute == 0 && d.second == 0 &&
           d.offset == 0;
}

// The event operations against a client whose replies the test sets.
class EventOperationTest : public ::testing::Test
{
protected:
    // The base address ends in a slash, and the expected URLs continue straight after it with
    // rest/events. Nothing has to listen there, since the fake client only records.
    EventOperationTest() : m_pService(new WebService()), m_pClient(new FakeHttpClient())
    {
        NetworkSettings settings;
        settings.url = "http://127.0.0.1:9/api/";
        m_pService->SetNetworkSettings(settings);
        m_pService->SetHttpClient(m_pClient);
    }

    // Uses EXPECT because gtest's ASSERT macros return without a value and so fit only functions
    // that return void.
    ComPtr<IEventEntryElement> NewEvent()
    {
        ComPtr<IEventEntryElement> pEvent;
        EXPECT_EQ(S_OK, m_pService->CreateEventEntry(&pEvent));
        return pEvent;
    }

    // The body that SetEvent posts for the event.
    std::string Posted(IEventEntryElement* pEvent)
    {
        // This replaces whatever reply the test had set before.
        m_pClient->Reply(200, "OK");
        EXPECT_EQ(S_OK, m_pService->SetEvent(pEvent, nullptr));
        // With nothing sent, the empty string makes the caller's comparison fail, where back() on
        // an empty vector would be undefined.
        return m_pClient->Sent().empty() ? std::string() : m_pClient->Sent().back().body;
    }

    ComPtr<WebService> m_pService;
    ComPtr<FakeHttpClient> m_pClient;
};

TEST(EventEntryElementTest, FreshElementAndItsList)
{
    ComPtr<IEventEntryElement> pEvent(new EventEntryElement(nullptr));
    // The bare number pins the enum value itself; the check against EventEntry further down ties
    // 75 to its name.
    EXPECT_EQ(75, static_cast<int>(pEvent->GetElementType()));
    EXPECT_STREQ("", pEvent->GetElementName());
    for (const char* text : {pEvent->GetProgramID(), pEvent->GetProgramName(), pEvent->GetTargetItemProgramID(),
                             pEvent->GetTargetItemProgramName(), pEvent->GetCoverageID(), pEvent->GetCoverageName(),
                             pEvent->GetTargetItemCoverageID(), pEvent->GetTargetItemCoverageName(),
                             pEvent->GetMedia(), pEvent->GetData1(), pEvent->GetData2()})
        EXPECT_STREQ("", text);
    EXPECT_TRUE(IsZero(pEvent->GetStartDate()));
    EXPECT_TRUE(IsZero(pEvent->GetEndDate()));

    // Null is refused both before and after a text is set, and the refused call leaves the earlier
    // text in place.
    EXPECT_EQ(E_POINTER, pEvent->SetData2(nullptr));
    ASSERT_EQ(S_OK, pEvent->SetData2("d"));
    EXPECT_EQ(E_POINTER, pEvent->SetData2(nullptr));
    EXPECT_STREQ("d", pEvent->GetData2());

    // The last field is the offset in minutes, so 540 means nine hours ahead.
    DateTimeOffset date = {2024, 5, 1, 9, 30, 0, 540};
    pEvent->SetStartDate(date);
    EXPECT_EQ(2024, pEvent->GetStartDate().year);
    EXPECT_EQ(540, pEvent->GetStartDate().offset);

    ComPtr<IDataElement> pData;
    EXPECT_EQ(S_OK, pEvent->QueryInterface(IID_IDataElement, reinterpret_cast<void**>(&pData)));
    EXPECT_EQ(DataElementType::EventEntry, pData->GetElementType());

    ComPtr<IDataElementList> pList(new EventEntryElementList(nullptr));
    EXPECT_EQ(76, static_cast<int>(pList->GetElementType()));
    ComPtr<IEventEntryElement> pItem;
    // InsertElement creates the element and hands it out through the requested interface. Its
    // parent is then the list, whereas an element from CreateEventEntry has no parent.
    ASSERT_EQ(S_OK, pList->InsertElement(-1, IID_IEventEntryElement, reinterpret_cast<void**>(&pItem)));
    ASSERT_NE(nullptr, pItem->GetParentElement());
    EXPECT_EQ(DataElementType::EventEntryList, pItem->GetParentElement()->GetElementType());
}

TEST_F(EventOperationTest, QueryCarriesMediumSortItemAndOrder)
{
    // An empty medium is left out just like a null one, and so are item 0 and the orders 0 and 3.
    // What remains is compared in sequence: media, item, order. The medium is expected unescaped,
    // as it was passed in, because the request object takes plain values.
    const struct
    {
        const char* media;
        int item;
        int order;
        Params params;
    } cases[] = {
        {nullptr, 0, 0, {}},
        {"", 0, 3, {}},
        {"MEDIA A&B", 5, 1, {{"media", "MEDIA A&B"}, {"item", "program_name"}, {"order", "asc"}}},
        {nullptr, 6, 2, {{"item", "coverage_name"}, {"order", "desc"}}},
        {"m", 0, 2, {{"media", "m"}, {"order", "desc"}}},
    };
    for (const auto& c : cases)
    {
        m_pClient->Reply(200, "OK", EventFeed(""));
        // All cases share one client, so the count before the call is needed to see that exactly
        // one request was added.
        const size_t before = m_pClient->Sent().size();
        ComPtr<IDataElementList> pList;
        ASSERT_EQ(S_OK, m_pService->GetEventList(c.media, static_cast<SortItem>(c.item),
                                                 static_cast<SortOrder>(c.order), &pList, nullptr));
        ASSERT_EQ(before + 1, m_pClient->Sent().size()) << "one request, a next link is not followed";
        const FakeHttpClient::SentRequest& sent = m_pClient->Sent().back();
        EXPECT_EQ(HttpRequestType::GET, sent.type);
        EXPECT_EQ("http://127.0.0.1:9/api/rest/events/atom", sent.url);
        EXPECT_EQ(c.params, sent.queryParams);
        EXPECT_EQ(0, sent.timeout);
        EXPECT_EQ(DataElementType::EventEntryList, pList->GetElementType());
        EXPECT_EQ(0, pList->GetElementCount());
    }
}

TEST_F(EventOperationTest, SortItemOfAnotherListIsRefused)
{
    // Only 0, 5 and 6 are accepted for events, as the query test shows; the values around and
    // between them are refused.
    for (int item : {1, 2, 3, 4, 7, -1})
    {
        // A non-null start value shows that the call clears the out pointer even when it refuses
        // the arguments. It is a raw pointer because a ComPtr would try to release the made-up
        // address.
        IDataElementList* pList = reinterpret_cast<IDataElementList*>(0x1);
        ComPtr<appfw::IErrorInfo> pError;
        EXPECT_EQ(E_INVALIDARG,
                  m_pService->GetEventList("m", static_cast<SortItem>(item), SortOrder::Ascending, &pList, &pError))
            << item;
        EXPECT_EQ(nullptr, pList) << item;
        // A refused argument is reported by the code alone, without an error object.
        EXPECT_FALSE(pError) << item;
    }
    EXPECT_TRUE(m_pClient->Sent().empty());
    // The sort values are valid here, so E_POINTER can only come from the missing list pointer.
    EXPECT_EQ(E_POINTER, m_pService->GetEventList(nullptr, SortItem::None, SortOrder::None, nullptr, nullptr));
}

TEST_F(EventOperationTest, EntriesAreReadFromTheirEventsElement)
{
    m_pClient->Reply(200, "OK",
                     EventFeed("<entry><Events><program_id>1</program_id><program_name>News &amp; more</program_name>"
                               "<target_item_program_id>2</target_item_program_id>"
                               "<target_item_program_name>tp</target_item_program_name>"
                               "<coverage_id>3</coverage_id><coverage_name>cn</coverage_name>"
                               "<target_item_coverage_id>4</target_item_coverage_id>"
                               "<target_item_coverage_name>tc</target_item_coverage_name>"
                               "<start_date>tomorrow</start_date><end_date>2024-05-01 18:45:10</end_date>"
                               "<media>MEDIA-A</media><data1>x</data1><data1>later</data1><data2/>"
                               "<other>ignored</other></Events></entry>"
                               "<entry><Events/></entry><entry><title>no events</title></entry>"
                               "<entry><Events><start_date>2024-05-02 07:00:00+09:00</start_date></Events></entry>"));
    ComPtr<IDataElementList> pList;
    ASSERT_EQ(S_OK, m_pService->GetEventList(nullptr, SortItem::None, SortOrder::None, &pList, nullptr));
    // Of the four entries only the first and the last count: an empty Events element is skipped
    // just like a missing one. Index 1 below is therefore the fourth entry of the feed.
    ASSERT_EQ(2, pList->GetElementCount());

    ComPtr<IEventEntryElement> pFirst = EventAt(pList, 0);
    EXPECT_STREQ("1", pFirst->GetProgramID());
    EXPECT_STREQ("News & more", pFirst->GetProgramName());
    EXPECT_STREQ("2", pFirst->GetTargetItemProgramID());
    EXPECT_STREQ("tp", pFirst->GetTargetItemProgramName());
    EXPECT_STREQ("3", pFirst->GetCoverageID());
    EXPECT_STREQ("cn", pFirst->GetCoverageName());
    EXPECT_STREQ("4", pFirst->GetTargetItemCoverageID());
    EXPECT_STREQ("tc", pFirst->GetTargetItemCoverageName());
    EXPECT_TRUE(IsZero(pFirst->GetStartDate())) << "a text that is no date leaves the date at zero";
    const DateTimeOffset end = pFirst->GetEndDate();
    EXPECT_EQ(2024, end.year);
    EXPECT_EQ(5, end.month);
    EXPECT_EQ(1, end.day);
    EXPECT_EQ(18, end.hour);
    EXPECT_EQ(45, end.minute);
    EXPECT_EQ(10, end.second);
    EXPECT_STREQ("MEDIA-A", pFirst->GetMedia());
    EXPECT_STREQ("later", pFirst->GetData1()) << "the later element of a name wins";
    // An empty element reads the same as one that is absent.
    EXPECT_STREQ("", pFirst->GetData2());

    ComPtr<IEventEntryElement> pSecond = EventAt(pList, 1);
    // The reply says 07:00:00+09:00. The hour stays 7 as written and is not converted to UTC,
    // which would give 22 on the day before.
    EXPECT_EQ(7, pSecond->GetStartDate().hour);
    EXPECT_EQ(0, pSecond->GetStartDate().offset) << "the list's dates carry no offset";
}

TEST_F(EventOperationTest, ReplyThatIsNoFeedGivesAnEmptyList)
{
    // Covers no body at all, broken XML, a feed without entries and a foreign root that does hold
    // an entry. With status 200 each of them counts as success, so a caller can't tell them from a
    // list without events.
    for (const char* body : {"", "not xml <", "<feed/>", "<?xml version=\"1.0\"?><other><entry/></other>"})
    {
        m_pClient->Reply(200, "OK", body);
        ComPtr<IDataElementList> pList;
        ASSERT_EQ(S_OK, m_pService->GetEventList(nullptr, SortItem::None, SortOrder::None, &pList, nullptr)) << body;
        EXPECT_EQ(0, pList->GetElementCount()) << body;
    }
}

TEST_F(EventOperationTest, FreshEventIsPostedWithDefaults)
{
    ComPtr<IEventEntryElement> pEvent = NewEvent();
    // The two IDs get default values and the zero dates are still written, without an offset. The
    // other empty texts are left out altogether instead of being sent as empty elements.
    EXPECT_EQ(Declaration + Entry +
                  "<program_id>999</program_id><coverage_id>99999999</coverage_id>"
                  "<start_date>0000-00-00 00:00:00</start_date><end_date>0000-00-00 00:00:00</end_date></entry>",
              Posted(pEvent));
    const FakeHttpClient::SentRequest& sent = m_pClient->Sent().back();
    EXPECT_EQ(HttpRequestType::POST, sent.type);
    EXPECT_EQ("http://127.0.0.1:9/api/rest/events", sent.url);
    EXPECT_TRUE(sent.headers.empty());
    EXPECT_TRUE(sent.queryParams.empty());
    EXPECT_EQ(0, sent.timeout);
    // The defaults exist only in the posted text, so posting an event must not write them back
    // into it.
    EXPECT_STREQ("", pEvent->GetProgramID()) << "the element is not changed";
    EXPECT_STREQ("", pEvent->GetCoverageID());
}

TEST_F(EventOperationTest, FullEventIsPostedInOrderAndEscaped)
{
    ComPtr<IEventEntryElement> pEvent = NewEvent();
    pEvent->SetProgramID("P1");
    pEvent->SetProgramName("Morning <Show> & Co");
    pEvent->SetTargetItemProgramID("TP");
    pEvent->SetTargetItemProgramName("TPN");
    pEvent->SetCoverageID("C1");
    pEvent->SetCoverageName("CN");
    pEvent->SetTargetItemCoverageID("TC");
    pEvent->SetTargetItemCoverageName("TCN");
    // Offsets are written as signed hours and minutes: 540 becomes +09:00, and -90 in the end date
    // becomes -01:30.
    pEvent->SetStartDate({2024, 5, 1, 9, 30, 0, 540});
    pEvent->SetEndDate({2024, 5, 1, 18, 0, 5, -90});
    pEvent->SetMedia("MEDIA-A");
    pEvent->SetData1("]]>");
    pEvent->SetData2("d2");
    EXPECT_EQ(Declaration + Entry +
                  "<program_id>P1</program_id><program_name>Morning &lt;Show&gt; &amp; Co</program_name>"
                  "<target_item_program_id>TP</target_item_program_id>"
                  "<target_item_program_name>TPN</target_item_program_name><coverage_id>C1</coverage_id>"
                  "<coverage_name>CN</coverage_name><target_item_coverage_id>TC</target_item_coverage_id>"
                  "<target_item_coverage_name>TCN</target_item_coverage_name>"
                  "<start_date>2024-05-01 09:30:00+09:00</start_date><end_date>2024-05-01 18:00:05-01:30</end_date>"
                  "<media>MEDIA-A</media><data1>]]&gt;</data1><data2>d2</data2></entry>",
              Posted(pEvent));

    // Zero gives no suffix at all, not +00:00. With -1 the hour part is 0, so the minus sign has
    // to come from the whole offset and not from the hours.
    const struct
    {
        int offset;
        const char* text;
    } offsets[] = {{-540, "-09:00"}, {330, "+05:30"}, {0, ""}, {-1, "-00:01"}};
    for (const auto& o : offsets)
    {
        pEvent->SetStartDate({2024, 5, 1, 9, 30, 0, o.offset});
        // The closing tag is part of the searched text, so anything written after the expected
        // offset makes the search fail.
        const std::string expected = std::string("<start_date>2024-05-01 09:30:00") + o.text + "</start_date>";
        EXPECT_NE(std::string::npos, Posted(pEvent).find(expected)) << o.offset;
    }
}

TEST_F(EventOperationTest, FailuresBecomeCodesAndErrorObjects)
{
    ComPtr<IEventEntryElement> pEvent = NewEvent();
    // The send itself succeeds, as Reply defaults to S_OK; the failure comes from the status code
    // alone. The code in the message, 0x80004005, is E_FAIL.
    m_pClient->Reply(500, "Internal Server Error");
    ComPtr<appfw::IErrorInfo> pError;
    EXPECT_EQ(E_FAIL, m_pService->SetEvent(pEvent, &pError));
    EXPECT_EQ("[0x80004005] HTTP Response : 500 Internal Server Error", ErrorText::Error(pError));
    EXPECT_EQ("WebService::SetEvent()", ErrorText::Source(pError));

    IDataElementList* pList = reinterpret_cast<IDataElementList*>(0x1);
    // Without the reset, the checks below could be reading the error of the previous call.
    pError.Reset();
    // The body is a feed with a usable event, so the null list shows that the status is judged
    // before the content counts.
    m_pClient->Reply(404, "Not Found", EventFeed("<entry><Events><data1>x</data1></Events></entry>"));
    EXPECT_EQ(E_FAIL, m_pService->GetEventList(nullptr, SortItem::None, SortOrder::None, &pList, &pError));
    EXPECT_EQ(nullptr, pList) << "the out pointer is cleared first";
    EXPECT_EQ("[0x80004005] HTTP Response : 404 Not Found", ErrorText::Error(pError));
    EXPECT_EQ("WebService::GetEventList()", ErrorText::Source(pError));

    // This service has neither settings nor a client, so the codes below show which check comes
    // first.
    ComPtr<WebService> pUnset(new WebService());
    EXPECT_EQ(E_POINTER, pUnset->SetEvent(nullptr, nullptr)) << "the event is checked before the client";
    EXPECT_EQ(AFW_E_NOT_OPEN, pUnset->SetEvent(pEvent, nullptr));
    // The list pointer is null as well, yet the missing client is what gets reported. With a
    // client set, the same null pointer gives E_POINTER.
    EXPECT_EQ(AFW_E_NOT_OPEN, pUnset->GetEventList(nullptr, SortItem::None, SortOrder::None, nullptr, nullptr));
    EXPECT_EQ(E_POINTER, pUnset->CreateEventEntry(nullptr));
    ComPtr<IEventEntryElement> pNew;
    ASSERT_EQ(S_OK, pUnset->CreateEventEntry(&pNew)) << "no client is needed";
    EXPECT_EQ(nullptr, pNew->GetParentElement());
}

} // namespace
