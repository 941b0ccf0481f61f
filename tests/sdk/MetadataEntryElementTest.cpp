/*
 * Checks the element tree behind a metadata entry: parts are built through Create calls on their
 * parents or inserted into lists, and they answer a type number and their parent. FullEntry builds
 * a complete tree and holds a reference to each part, so a test can change or detach a part and
 * still look at it. ElementPart brings objects to their IDataElement pointer, on which the parent
 * checks rest. The last test puts entries where a listing has them, inside feeds and lists.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MetadataEntry/MetadataEntryElement.h"
#include "MetadataEntry/MetadataFeedEntryElementList.h"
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
#include "Trellick/SDK/IMetadataFeedElement.h"
#include "Trellick/SDK/IUserElement.h"
#include "comptr.h"

using namespace Trellick::SDK;

namespace {

// Asks the object for its IDataElement, so that parents can be compared by address: one object may
// have a different address for each interface it implements. The local reference is released on
// return, so the result is borrowed and valid only while the caller keeps the object alive.
// pObject must not be null.
IDataElement* ElementPart(IUnknown* pObject)
{
    ComPtr<IDataElement> part;
    pObject->QueryInterface(IID_IDataElement, reinterpret_cast<void**>(&part));
    return part.Get();
}

// Null counts as not zero, so EXPECT_TRUE(IsZero(...)) also proves that the getter returned a date
// at all.
bool IsZero(const DateTimeOffset* d)
{
    return d != nullptr && d->year == 0 && d->month == 0 && d->day == 0 && d->hour == 0 && d->minute == 0 &&
           d->second == 0 && d->offset == 0;
}

// Every part of a metadata entry, built through the Create operations.
struct FullEntry
{
    FullEntry() : entry(new MetadataEntryElement(nullptr))
    {
        // Parents come before children, as each later Create goes through a pointer that an
        // earlier one filled: content, then clip, then shoot, then location.
        entry->CreateLink(&link);
        entry->CreateAuthor(&author);
        entry->CreateCategory(&category);
        entry->CreateContent(&content);
        content->CreateExpiration(&expiration);
        content->CreateClipMetadata(&clip);
        clip->CreateAccess(&access);
        clip->CreateShoot(&shoot);
        shoot->CreateLocation(&location);
        clip->CreateScenario(&scenario);
        clip->CreateNews(&news);
        clip->CreateMemoList(&memoList);
        memoList->CreateMemo(&memo);
        entry->CreateSummary(&summary);
        summary->CreateStatus(&status);
    }

    // Each member is a reference of its own beside the tree's, which keeps a part readable after
    // its parent has let go of it. Members are released in reverse order, the entry last.
    ComPtr<IMetadataEntryElement> entry;
    ComPtr<IEntryLinkElement> link;
    ComPtr<IUserElement> author;
    ComPtr<IEntryCategoryElement> category;
    ComPtr<IEntryContentElement> content;
    ComPtr<IEntryContentExpirationElement> expiration;
    ComPtr<IEntryContentClipMetadataElement> clip;
    ComPtr<IClipMetaAccessElement> access;
    ComPtr<IClipMetaShootElement> shoot;
    ComPtr<IClipMetaShootLocationElement> location;
    ComPtr<IClipMetaScenarioElement> scenario;
    ComPtr<IClipMetaNewsElement> news;
    ComPtr<IClipMetaMemoListElement> memoList;
    ComPtr<IClipMetaMemoElement> memo;
    ComPtr<IEntrySummaryElement> summary;
    ComPtr<IEntrySummaryStatusElement> status;
};

TEST(MetadataEntryElementTest, NewEntryIsEmpty)
{
    ComPtr<IMetadataEntryElement> entry(new MetadataEntryElement(nullptr));
    EXPECT_STREQ("", entry->GetElementName());
    EXPECT_STREQ("", entry->GetTitle());
    EXPECT_STREQ("", entry->GetID());
    EXPECT_TRUE(IsZero(entry->GetUpdated()));
    EXPECT_TRUE(IsZero(entry->GetPublished()));
    // Optional parts start as null and appear through their Create call, while the contributor
    // list exists from the start and is empty.
    EXPECT_EQ(nullptr, entry->GetLink());
    EXPECT_EQ(nullptr, entry->GetAuthor());
    EXPECT_EQ(nullptr, entry->GetCategory());
    EXPECT_EQ(nullptr, entry->GetContent());
    EXPECT_EQ(nullptr, entry->GetSummary());
    ASSERT_NE(nullptr, entry->GetContributorList());
    EXPECT_EQ(0, entry->GetContributorList()->GetElementCount());
    EXPECT_EQ(27, static_cast<int>(entry->GetContributorList()->GetElementType()));
    EXPECT_EQ(nullptr, entry->GetParentElement());
}

// Each part answers its type number through its own interface and through
// IDataElement, and names the part that made it as its parent.
TEST(MetadataEntryElementTest, PartsHaveTheirTypesAndParents)
{
    FullEntry e;
    // Each row gives a part, the part it was created from and its type number. The entry was made
    // with a null parent, so its row has none.
    const struct
    {
        IDataElement* pElement;
        IUnknown* pParent;
        int type;
    } cases[] = {
        {e.entry.Get(), nullptr, 22},          {e.link.Get(), e.entry.Get(), 24},
        {e.author.Get(), e.entry.Get(), 26},   {e.category.Get(), e.entry.Get(), 28},
        {e.content.Get(), e.entry.Get(), 65},  {e.expiration.Get(), e.content.Get(), 66},
        {e.clip.Get(), e.content.Get(), 67},   {e.access.Get(), e.clip.Get(), 68},
        {e.shoot.Get(), e.clip.Get(), 69},     {e.location.Get(), e.shoot.Get(), 70},
        {e.scenario.Get(), e.clip.Get(), 71},  {e.news.Get(), e.clip.Get(), 72},
        {e.memoList.Get(), e.clip.Get(), 73},  {e.memo.Get(), e.memoList.Get(), 74},
        {e.summary.Get(), e.entry.Get(), 29},  {e.status.Get(), e.summary.Get(), 30},
    };
    for (const auto& c : cases)
    {
        // Stops here on a missing part, since the lines below go through the pointer.
        ASSERT_NE(nullptr, c.pElement) << c.type;
        EXPECT_EQ(c.type, static_cast<int>(c.pElement->GetElementType()));
        EXPECT_EQ(c.type, static_cast<int>(ElementPart(c.pElement)->GetElementType()));
        // ElementPart cannot take null, so the entry's missing parent is handled before the call.
        EXPECT_EQ(c.pParent == nullptr ? nullptr : ElementPart(c.pParent), c.pElement->GetParentElement()) << c.type;
        ComPtr<IDataElementList> notAList;
        EXPECT_EQ(E_NOINTERFACE, c.pElement->QueryInterface(IID_IDataElementList, reinterpret_cast<void**>(&notAList)));
        EXPECT_FALSE(notAList);
    }
    ComPtr<IEntryContentElement> wrong;
    // An object answers only for its own kind: the entry owns a content element but does not hand
    // it out through QueryInterface.
    EXPECT_EQ(E_NOINTERFACE, e.entry->QueryInterface(IID_IEntryContentElement, reinterpret_cast<void**>(&wrong)));
    EXPECT_FALSE(wrong);
    ComPtr<IEntryContentElement> content;
    EXPECT_EQ(S_OK, e.content->QueryInterface(IID_IEntryContentElement, reinterpret_cast<void**>(&content)));
    EXPECT_EQ(e.content.Get(), content.Get());
}

// Every Create of this model answers S_OK also for an existing child, except
// the summary's status, which answers S_FALSE; none builds a second child.
TEST(MetadataEntryElementTest, CreateKeepsTheExistingChild)
{
    FullEntry e;
    // The name marks this clip element: reading it back below through content and
    // CreateClipMetadata shows that the existing element was returned.
    e.clip->SetMetaName("kept");
    ComPtr<IEntryContentElement> content;
    EXPECT_EQ(S_OK, e.entry->CreateContent(&content));
    EXPECT_EQ(e.content.Get(), content.Get());
    ComPtr<IEntryContentClipMetadataElement> clip;
    EXPECT_EQ(S_OK, content->CreateClipMetadata(&clip));
    EXPECT_STREQ("kept", clip->GetMetaName());
    ComPtr<IClipMetaMemoElement> memo;
    EXPECT_EQ(S_OK, e.memoList->CreateMemo(&memo));
    EXPECT_EQ(e.memo.Get(), memo.Get());

    ComPtr<IEntrySummaryStatusElement> status;
    // S_FALSE is still a success code, so a caller that tests with SUCCEEDED sees no difference;
    // an exact comparison is needed to tell new from existing.
    EXPECT_EQ(S_FALSE, e.summary->CreateStatus(&status));
    EXPECT_EQ(e.status.Get(), status.Get());

    ComPtr<IEntrySummaryElement> summary;
    ComPtr<IMetadataEntryElement> fresh(new MetadataEntryElement(nullptr));
    // A null out-pointer is refused without a trace: after E_POINTER the getter still returns
    // null, so no child is left in the tree.
    EXPECT_EQ(E_POINTER, fresh->CreateSummary(nullptr));
    EXPECT_EQ(nullptr, fresh->GetSummary());
    ASSERT_EQ(S_OK, fresh->CreateSummary(&summary));
    EXPECT_EQ(E_POINTER, summary->CreateStatus(nullptr));
    EXPECT_EQ(nullptr, summary->GetStatus());
    ComPtr<IEntrySummaryStatusElement> first;
    EXPECT_EQ(S_OK, summary->CreateStatus(&first));
}

TEST(MetadataEntryElementTest, DeletedChildLivesOnWithItsHolder)
{
    FullEntry e;
    e.location->SetLatitude("35.6");
    EXPECT_EQ(S_OK, e.shoot->DeleteLocation());
    EXPECT_EQ(S_FALSE, e.shoot->DeleteLocation());
    EXPECT_EQ(nullptr, e.shoot->GetLocation());
    EXPECT_STREQ("35.6", e.location->GetLatitude());

    ComPtr<IClipMetaShootLocationElement> rebuilt;
    EXPECT_EQ(S_OK, e.shoot->CreateLocation(&rebuilt));
    // The old location is still held by e, so its address cannot be reused and different pointers
    // prove a new object; its latitude starts empty, not at 35.6.
    EXPECT_NE(e.location.Get(), rebuilt.Get());
    EXPECT_STREQ("", rebuilt->GetLatitude());
}

TEST(MetadataEntryElementTest, FlagsAreIndependent)
{
    FullEntry e;
    EXPECT_FALSE(e.clip->GetConfirm());
    EXPECT_FALSE(e.clip->GetImmediate());
    // Each flag is set while the other is off, so a shared or swapped field would show when both
    // are read.
    EXPECT_EQ(S_OK, e.clip->SetImmediate(true));
    EXPECT_TRUE(e.clip->GetImmediate());
    EXPECT_FALSE(e.clip->GetConfirm());
    e.clip->SetImmediate(false);
    EXPECT_EQ(S_OK, e.clip->SetConfirm(true));
    EXPECT_TRUE(e.clip->GetConfirm());
    EXPECT_FALSE(e.clip->GetImmediate());
}

// Text properties: a null text is refused and leaves the value; the empty
// text is stored; the odd getter names answer their property.
TEST(MetadataEntryElementTest, TextPropertiesStoreCopies)
{
    FullEntry e;
    using Get = const char* (*)(FullEntry&);
    using Set = HRESULT (*)(FullEntry&, const char*);
    // Captureless lambdas convert to the function pointer types, so one loop can run getters and
    // setters of different interfaces; the name tells the rows apart in failure messages.
    const struct
    {
        const char* name;
        Get get;
        Set set;
    } cases[] = {
        {"News.Object", [](FullEntry& f) { return f.news->GetObjects(); },
         [](FullEntry& f, const char* v) { return f.news->SetObject(v); }},
        {"Summary.Message", [](FullEntry& f) { return f.summary->GetMessages(); },
         [](FullEntry& f, const char* v) { return f.summary->SetMessage(v); }},
        {"Status.Message", [](FullEntry& f) { return f.status->GetMessages(); },
         [](FullEntry& f, const char* v) { return f.status->SetMessage(v); }},
        {"Status.Error", [](FullEntry& f) { return f.status->GetError(); },
         [](FullEntry& f, const char* v) { return f.status->SetError(v); }},
        {"Scenario.SceneNo", [](FullEntry& f) { return f.scenario->GetSceneNo(); },
         [](FullEntry& f, const char* v) { return f.scenario->SetSceneNo(v); }},
        {"Expiration.Deadline", [](FullEntry& f) { return f.expiration->GetDeadline(); },
         [](FullEntry& f, const char* v) { return f.expiration->SetDeadline(v); }},
        {"Entry.Title", [](FullEntry& f) { return f.entry->GetTitle(); },
         [](FullEntry& f, const char* v) { return f.entry->SetTitle(v); }},
    };
    for (const auto& c : cases)
    {
        std::string value = std::string("value of ") + c.name;
        EXPECT_STREQ("", c.get(e)) << c.name;
        EXPECT_EQ(S_OK, c.set(e, value.c_str())) << c.name;
        // Overwrites the buffer that was passed in, so a property that kept the pointer instead of
        // a copy would no longer match. The expected text is therefore rebuilt from the name.
        value = "changed";
        EXPECT_STREQ((std::string("value of ") + c.name).c_str(), c.get(e)) << c.name;
        EXPECT_EQ(E_POINTER, c.set(e, nullptr)) << c.name;
        EXPECT_STREQ((std::string("value of ") + c.name).c_str(), c.get(e)) << c.name;
        EXPECT_EQ(S_OK, c.set(e, "")) << c.name;
        EXPECT_STREQ("", c.get(e)) << c.name;
    }
}

TEST(MetadataEntryElementTest, DatesAreReadInPlace)
{
    ComPtr<IMetadataEntryElement> entry(new MetadataEntryElement(nullptr));
    // Fetched before the change: the getter returns the address of the stored date, so the same
    // pointer shows 2024 and 540 after SetUpdated. It must not be used once the entry is gone.
    const DateTimeOffset* pUpdated = entry->GetUpdated();
    EXPECT_EQ(S_OK, entry->SetUpdated(DateTimeOffset{2024, 5, 1, 9, 30, 0, 540}));
    EXPECT_EQ(pUpdated, entry->GetUpdated());
    EXPECT_EQ(2024, pUpdated->year);
    EXPECT_EQ(540, pUpdated->offset);
    EXPECT_TRUE(IsZero(entry->GetPublished()));
}

// A listing's tree: feeds in the top list, entries in each feed's entry
// list, contributors in each entry's list; the items belong to their lists.
TEST(MetadataEntryElementTest, ListItemsBelongToTheirLists)
{
    ComPtr<IDataElementList> feeds(new MetadataFeedEntryElementList(nullptr));
    EXPECT_EQ(64, static_cast<int>(feeds->GetElementType()));
    ComPtr<IMetadataFeedElement> feed;
    // The list itself creates the item for the requested interface and hands it out; the test does
    // not build a feed and pass it in.
    ASSERT_EQ(S_OK, feeds->InsertElement(-1, IID_IMetadataFeedElement, reinterpret_cast<void**>(&feed)));
    EXPECT_EQ(63, static_cast<int>(feed->GetElementType()));
    EXPECT_EQ(ElementPart(feeds.Get()), feed->GetParentElement());
    EXPECT_TRUE(IsZero(feed->GetUpdated()));
    EXPECT_EQ(nullptr, feed->GetAuthor());
    EXPECT_EQ(25, static_cast<int>(feed->GetLinkList()->GetElementType()));
    EXPECT_EQ(61, static_cast<int>(feed->GetEntryList()->GetElementType()));

    ComPtr<IMetadataEntryElement> entry;
    ASSERT_EQ(S_OK, feed->GetEntryList()->InsertElement(-1, IID_IMetadataEntryElement,
                                                        reinterpret_cast<void**>(&entry)));
    EXPECT_EQ(22, static_cast<int>(entry->GetElementType()));
    // The parent of an item is the list that holds it, not the feed that owns the list.
    EXPECT_EQ(ElementPart(feed->GetEntryList()), entry->GetParentElement());

    ComPtr<IUserElement> contributor;
    ASSERT_EQ(S_OK, entry->GetContributorList()->InsertElement(-1, IID_IUserElement,
                                                               reinterpret_cast<void**>(&contributor)));
    // A contributor has the same type number as an author, 26; what differs is the parent, here
    // the list and not the entry.
    EXPECT_EQ(26, static_cast<int>(contributor->GetElementType()));
    EXPECT_EQ(ElementPart(entry->GetContributorList()), contributor->GetParentElement());

    ComPtr<IUserElement> author;
    EXPECT_EQ(S_OK, feed->CreateAuthor(&author));
    ComPtr<IUserElement> again;
    EXPECT_EQ(S_OK, feed->CreateAuthor(&again));
    EXPECT_EQ(author.Get(), again.Get());

    // The entry held by the test outlives the list that owned it.
    entry->SetTitle("held");
    // Releases the test's references to the top list and the feed; the entry's title and its own
    // contributor list must not depend on them.
    feeds.Reset();
    feed.Reset();
    EXPECT_STREQ("held", entry->GetTitle());
    EXPECT_EQ(1, entry->GetContributorList()->GetElementCount());
}

} // namespace
