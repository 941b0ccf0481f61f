/*
 * Takes one metadata entry through its whole life against a simulated service and checks what the
 * client sees at each stage. The entry is found again by its title in a listing, its number is
 * read from its link, and that number then drives the direct read, the source path of the send and
 * the deletes. The steps therefore build on one another and must keep their order. A second test
 * provokes a refusal and looks at the error object. The helpers walk the lists through
 * QueryInterface and give null where nothing fits.
 */
#include <string>

#include <gtest/gtest.h>

#include "ErrorText.h"
#include "RealHttpClient.h"
#include "SimulatedService.h"
#include "SimulatedServiceTest.h"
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
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"

using namespace Trellick::SDK;

namespace {

// Asks the element at index for the interface iid, which has to be the one of T, since the cast to
// void** hides a mismatch from the compiler. The result is null when the list gives no element or
// the element does not support the interface, so callers test it before use.
template <class T>
ComPtr<T> Item(IDataElementList* pList, int index, const GUID& iid)
{
    ComPtr<T> pItem;
    IDataElement* pElement = pList->GetElement(index);
    if (pElement != nullptr)
        pElement->QueryInterface(iid, reinterpret_cast<void**>(&pItem));
    return pItem;
}

// The entry of the listing whose title is title, or null.
ComPtr<IMetadataEntryElement> FindEntry(IDataElementList* pFeeds, const std::string& title)
{
    for (int f = 0; f < pFeeds->GetElementCount(); ++f)
    {
        ComPtr<IMetadataFeedElement> feed = Item<IMetadataFeedElement>(pFeeds, f, IID_IMetadataFeedElement);
        // Testing feed in the loop condition passes over an element that is not a feed, before its
        // entry list is touched.
        for (int e = 0; feed && e < feed->GetEntryList()->GetElementCount(); ++e)
        {
            ComPtr<IMetadataEntryElement> entry =
                Item<IMetadataEntryElement>(feed->GetEntryList(), e, IID_IMetadataEntryElement);
            // The first match wins, so a test needs a title that no other entry in the listing
            // has.
            if (entry && title == entry->GetTitle())
                return entry;
        }
    }
    return ComPtr<IMetadataEntryElement>();
}

// The entry's number: the last path segment of its link.
int NumberOf(IMetadataEntryElement* pEntry)
{
    std::string href = pEntry->GetLink()->GetHref();
    // Trailing slashes go first, or the last segment would be empty: a link ending in
    // /metadata/12/ becomes /metadata/12 and gives 12.
    while (!href.empty() && href.back() == '/')
        href.pop_back();
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is parsed. stoi
    // throws if the segment does not begin with a number.
    return std::stoi(href.substr(href.rfind('/') + 1));
}

// A metadata entry's round trip through the simulated service: registered,
// listed, read back, assigned, sent to a camcorder and deleted.
class MetadataEntrySimulatedServiceTest : public SimulatedServiceTest
{
protected:
    // Builds an unregistered entry with nested content. Each child is created through its parent,
    // so the order runs from the outside in, and only the creation of the entry itself is checked.
    ComPtr<IMetadataEntryElement> NewEntry(const char* title, const char* id)
    {
        ComPtr<IMetadataEntryElement> entry;
        EXPECT_EQ(S_OK, m_pService->CreateMetadataEntry(&entry));
        entry->SetTitle(title);
        entry->SetID(id);
        ComPtr<IUserElement> contributor;
        // Contributors are a list, so this one is inserted by interface id instead of through a
        // Create method. The round trip later expects exactly one of them.
        entry->GetContributorList()->InsertElement(-1, IID_IUserElement, reinterpret_cast<void**>(&contributor));
        contributor->SetName(SimulatedService::User().c_str());
        ComPtr<IEntryCategoryElement> category;
        entry->CreateCategory(&category);
        // The ampersand is special in markup, as are the angle brackets and the apostrophe further
        // down; comparing the term after listing shows that it survives the trip.
        category->SetTerm("news & sport");
        ComPtr<IEntryContentElement> content;
        entry->CreateContent(&content);
        ComPtr<IEntryContentExpirationElement> expiration;
        content->CreateExpiration(&expiration);
        expiration->SetRecordHours("24");
        ComPtr<IEntryContentClipMetadataElement> clip;
        content->CreateClipMetadata(&clip);
        clip->SetMetaName("Meta <1>");
        ComPtr<IClipMetaAccessElement> access;
        clip->CreateAccess(&access);
        access->SetCreator("Ann O'Hara");
        ComPtr<IClipMetaShootElement> shoot;
        clip->CreateShoot(&shoot);
        ComPtr<IClipMetaShootLocationElement> location;
        shoot->CreateLocation(&location);
        // The vowels with macrons take two bytes each in UTF-8, so the entry also carries text
        // beyond ASCII.
        location->SetPlaceName("Tōkyō");
        // From here on the elements are created but given no values, so the entry is registered
        // with empty ones too.
        ComPtr<IClipMetaScenarioElement> scenario;
        clip->CreateScenario(&scenario);
        ComPtr<IClipMetaNewsElement> news;
        clip->CreateNews(&news);
        ComPtr<IClipMetaMemoListElement> memoList;
        clip->CreateMemoList(&memoList);
        ComPtr<IClipMetaMemoElement> memo;
        memoList->CreateMemo(&memo);
        return entry;
    }
};

TEST_F(MetadataEntrySimulatedServiceTest, EntryRoundTrip)
{
    // The title serves as the search key in both listings and is passed to the send, so its
    // special characters have to come back unchanged for the entry to be found at all.
    const std::string title = "Round trip & <back>";
    ComPtr<IMetadataEntryElement> created = NewEntry(title.c_str(), "urn:test:round-trip");
    ASSERT_EQ(S_OK, m_pService->RegisterMetadata(created, nullptr));

    ComPtr<IDataElementList> all;
    ASSERT_EQ(S_OK, m_pService->GetMetadataList(0, &all, nullptr));
    ComPtr<IMetadataEntryElement> listed = FindEntry(all, title);
    ASSERT_TRUE(listed);
    EXPECT_STREQ("news & sport", listed->GetCategory()->GetTerm());
    // NewEntry sets a contributor but no author, so this name was added after the entry was built.
    EXPECT_STREQ(SimulatedService::User().c_str(), listed->GetAuthor()->GetName());
    const int number = NumberOf(listed);

    ComPtr<IMetadataEntryElement> read;
    ASSERT_EQ(S_OK, m_pService->GetMetadata(number, &read, nullptr));
    EXPECT_EQ(title, read->GetTitle());
    EXPECT_STREQ("urn:test:round-trip", read->GetID());
    ASSERT_EQ(1, read->GetContributorList()->GetElementCount());
    // NewEntry sets no publication date; a year other than 0 shows that one was filled in since.
    EXPECT_NE(0, read->GetPublished()->year);

    // Assigned to the account, which is the default user; sending it to a
    // camcorder changes its delivery status.
    ComPtr<IDataElementList> assigned;
    ASSERT_EQ(S_OK, m_pService->GetAssignedMetadataList(nullptr, "", 0, &assigned, nullptr));
    ComPtr<IMetadataEntryElement> mine = FindEntry(assigned, title);
    ASSERT_TRUE(mine);
    EXPECT_STREQ("Preparing", mine->GetSummary()->GetStatus()->GetProgress());

    // The source names the entry by its relative path with a closing slash: number 12 gives
    // rest/metadata/12/.
    const std::string source = "rest/metadata/" + std::to_string(number) + "/";
    ASSERT_EQ(S_OK, m_pService->SendMetadata(nullptr, "SN-0001", title.c_str(), "urn:test:round-trip",
                                             source.c_str(), nullptr));
    assigned.Reset();
    ASSERT_EQ(S_OK, m_pService->GetAssignedMetadataList("my_company", nullptr, 1, &assigned, nullptr));
    // The entry is looked up again in the newly fetched list, because the one found before the
    // send belongs to the earlier answer.
    mine = FindEntry(assigned, title);
    ASSERT_TRUE(mine);
    EXPECT_STREQ("Sent", mine->GetSummary()->GetStatus()->GetProgress());

    ASSERT_EQ(S_OK, m_pService->DeleteMetadata(number, nullptr));
    ComPtr<IMetadataEntryElement> gone;
    ComPtr<appfw::IErrorInfo> error;
    // The client reports a refused request with its own code; the error
    // object names the operation and the status.
    EXPECT_TRUE(FAILED(m_pService->GetMetadata(number, &gone, &error)));
    // A failed read must leave the out pointer null.
    EXPECT_FALSE(gone);
    EXPECT_EQ("WebService::GetMetadata()", ErrorText::Source(error));
    // The blanks around 404 keep it from matching digits inside a longer number.
    EXPECT_NE(std::string::npos, ErrorText::Error(error).find(" 404 ")) << ErrorText::Error(error);
    // Deleting an entry that is already gone must fail as well, not pass as done.
    EXPECT_TRUE(FAILED(m_pService->DeleteMetadata(number, nullptr)));
}

TEST_F(MetadataEntrySimulatedServiceTest, RefusedSendReportsTheStatus)
{
    // The service refuses metadata without a source; the client refuses an
    // empty one itself, so a blank source reaches the service.
    ComPtr<appfw::IErrorInfo> error;
    EXPECT_TRUE(FAILED(m_pService->SendMetadata("my_company", "SN-0001", "t", "", " ", &error)));
    EXPECT_EQ("WebService::SendMetadata()", ErrorText::Source(error));
    // The status in the text shows that the request reached the service and was not stopped in the
    // client.
    EXPECT_NE(std::string::npos, ErrorText::Error(error).find(" 400 ")) << ErrorText::Error(error);
}

} // namespace
