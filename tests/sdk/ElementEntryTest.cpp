/*
 * Builds clip and shot entry elements without a parent and checks their empty state, their setters
 * and how they hand out child parts. Create calls make a child inside its owner, Get calls lend a
 * plain pointer to it, and Delete calls drop only the owner's reference. Clip and shot entries
 * differ in how they treat a null out pointer and a repeated Create, so the two are tested apart.
 * The content tests turn XML text into a clip tree and cover two threads asking for it at once.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "Entry/ClipContentElement.h"
#include "Entry/ClipEntryElement.h"
#include "Entry/ClipFilesElement.h"
#include "Entry/ShotEntryElement.h"
#include "Entry/ShotNumberElement.h"
#include "comptr.h"

using namespace Trellick::SDK;

namespace {

// Children report their parent as its IDataElement part, whose address can differ from that of the
// parent's own interface, so parents are compared through this query. The reference is dropped on
// return: the result is borrowed and valid only while the caller keeps the object alive.
IDataElement* ElementPart(IUnknown* pObject)
{
    ComPtr<IDataElement> part;
    pObject->QueryInterface(IID_IDataElement, reinterpret_cast<void**>(&part));
    return part.Get();
}

// Compares all seven fields, the offset included, because a date that was never set is expected to
// be zero throughout.
bool IsZero(const DateTimeOffset& d)
{
    return d.year == 0 && d.month == 0 && d.day == 0 && d.hour == 0 && d.minute == 0 && d.second == 0 &&
           d.offset == 0;
}

const DateTimeOffset kDate = {2024, 3, 7, 12, 30, 5, 540};

const char kClipDocument[] = "<ClipContent><ClipName>A001C002</ClipName></ClipContent>";

TEST(ElementEntryTest, NewClipEntryIsEmpty)
{
    ComPtr<IClipEntryElement> entry(new ClipEntryElement(nullptr));
    // The link list exists from construction, unlike the author, category and content, which stay
    // null until created. ASSERT stops the test here because the next lines dereference the
    // pointer.
    ASSERT_NE(nullptr, entry->GetLinkList());
    EXPECT_EQ(0, entry->GetLinkList()->GetElementCount());
    EXPECT_EQ(25, static_cast<int>(entry->GetLinkList()->GetElementType()));
    EXPECT_STREQ("", entry->GetTitle());
    EXPECT_STREQ("", entry->GetID());
    EXPECT_TRUE(IsZero(entry->GetUpdated()));
    EXPECT_TRUE(IsZero(entry->GetPublished()));
    EXPECT_EQ(nullptr, entry->GetAuthor());
    EXPECT_EQ(nullptr, entry->GetCategory());
    EXPECT_EQ(nullptr, entry->GetContent());
}

TEST(ElementEntryTest, ClipEntryPartsAcceptANullOutPointer)
{
    ComPtr<IClipEntryElement> entry(new ClipEntryElement(nullptr));
    // A clip entry creates the part even when the caller does not want a pointer to it; GetAuthor
    // then finds it.
    EXPECT_EQ(S_OK, entry->CreateAuthor(nullptr));
    ASSERT_NE(nullptr, entry->GetAuthor());
    EXPECT_EQ(ElementPart(entry.Get()), entry->GetAuthor()->GetParentElement());
    ComPtr<IUserElement> author;
    // A second Create makes nothing new: S_FALSE tells the caller that the existing author was
    // handed out.
    EXPECT_EQ(S_FALSE, entry->CreateAuthor(&author));
    EXPECT_EQ(entry->GetAuthor(), author.Get());

    // Deleting a part that is not there is no error, only S_FALSE.
    EXPECT_EQ(S_FALSE, entry->DeleteContent());
    EXPECT_EQ(S_OK, entry->CreateContent(nullptr));
    EXPECT_EQ(S_OK, entry->DeleteContent());
    EXPECT_EQ(nullptr, entry->GetContent());
}

TEST(ElementEntryTest, ClipEntryValuesRoundTrip)
{
    ComPtr<IClipEntryElement> entry(new ClipEntryElement(nullptr));
    EXPECT_EQ(S_OK, entry->SetPublished(kDate));
    EXPECT_EQ(2024, entry->GetPublished().year);
    EXPECT_EQ(540, entry->GetPublished().offset);
    // The two dates are stored separately, so setting one must leave the other at zero.
    EXPECT_TRUE(IsZero(entry->GetUpdated()));

    EXPECT_EQ(S_OK, entry->SetTitle("1203"));
    // A refused null must leave the earlier title in place, which the next line checks.
    EXPECT_EQ(E_POINTER, entry->SetTitle(nullptr));
    EXPECT_STREQ("1203", entry->GetTitle());
}

TEST(ElementEntryTest, NewShotEntryIsEmpty)
{
    ComPtr<IShotEntryElement> entry(new ShotEntryElement(nullptr));
    EXPECT_STREQ("", entry->GetTitle());
    EXPECT_STREQ("", entry->GetID());
    EXPECT_EQ(nullptr, entry->GetLink());
    EXPECT_EQ(nullptr, entry->GetIcon());
    EXPECT_EQ(nullptr, entry->GetAuthor());
    EXPECT_EQ(nullptr, entry->GetCategory());
    EXPECT_EQ(nullptr, entry->GetContent());
    EXPECT_TRUE(IsZero(*entry->GetUpdated()));
    EXPECT_TRUE(IsZero(*entry->GetPublished()));
}

TEST(ElementEntryTest, ShotEntryPartsNeedAnOutPointerAndAreShared)
{
    ComPtr<IShotEntryElement> entry(new ShotEntryElement(nullptr));
    // Here a null out pointer is refused before anything is created, the opposite of the clip
    // entry.
    EXPECT_EQ(E_POINTER, entry->CreateAuthor(nullptr));
    EXPECT_EQ(nullptr, entry->GetAuthor());

    ComPtr<IEntryLinkElement> first;
    ComPtr<IEntryLinkElement> second;
    EXPECT_EQ(S_OK, entry->CreateLink(&first));
    // The shot entry returns S_OK for the existing link as well, so callers cannot tell new from
    // shared by the result code; the clip entry would return S_FALSE.
    EXPECT_EQ(S_OK, entry->CreateLink(&second));
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(ElementPart(entry.Get()), first->GetParentElement());
    ComPtr<IEntryLinkElement> icon;
    EXPECT_EQ(S_OK, entry->CreateIcon(&icon));
    // Link and icon use the same interface but sit in separate slots.
    EXPECT_NE(first.Get(), icon.Get());

    EXPECT_EQ(S_OK, entry->DeleteLink());
    EXPECT_EQ(S_FALSE, entry->DeleteLink());
    EXPECT_EQ(nullptr, entry->GetLink());
    EXPECT_EQ(S_OK, first->SetRel("next")); // still alive through the caller's reference
}

TEST(ElementEntryTest, ShotEntryDatesPointIntoTheElement)
{
    ComPtr<IShotEntryElement> entry(new ShotEntryElement(nullptr));
    // Taken before the date is set on purpose: the getter returns the address of the stored date,
    // so a later SetUpdated shows through this older pointer. It must not be used after the entry
    // is gone.
    const DateTimeOffset* pUpdated = entry->GetUpdated();
    EXPECT_EQ(S_OK, entry->SetUpdated(kDate));
    EXPECT_EQ(pUpdated, entry->GetUpdated());
    EXPECT_EQ(12, pUpdated->hour);

    EXPECT_EQ(S_OK, entry->SetTitle("1203"));
    EXPECT_EQ(E_POINTER, entry->SetTitle(nullptr));
    EXPECT_STREQ("1203", entry->GetTitle());
}

TEST(ElementEntryTest, ShotNumberStoresAnyValue)
{
    ComPtr<IShotNumberElement> number(new ShotNumberElement(nullptr));
    EXPECT_EQ(S_OK, number->SetTotal(-5));
    EXPECT_EQ(-5, number->GetTotal());
    EXPECT_EQ(0, number->GetStartIndex());
    EXPECT_EQ(0, number->GetItemsPerPage());
}

TEST(ElementEntryTest, ClipFilesSlotsAreMadeOnce)
{
    ComPtr<IClipFilesElement> files(new ClipFilesElement(nullptr));
    ComPtr<IFileEntryElement> first;
    ComPtr<IFileEntryElement> second;
    EXPECT_EQ(S_OK, files->CreateJpgIcon(&first));
    // The slot is filled once; the second call returns S_FALSE and the same object.
    EXPECT_EQ(S_FALSE, files->CreateJpgIcon(&second));
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(nullptr, files->GetIcon());
    // As with the clip entry's parts, null still creates the video entry.
    EXPECT_EQ(S_OK, files->CreateVideo(nullptr));
    EXPECT_NE(nullptr, files->GetVideo());
    EXPECT_TRUE(IsZero(first->GetUpdated()));
    EXPECT_STREQ("", first->GetContentSrc());
}

TEST(ElementEntryTest, ContentReadsItsDocumentIntoATree)
{
    ComPtr<IClipContentElement> content(new ClipContentElement(nullptr));
    ASSERT_EQ(S_OK, content->SetContentXml(kClipDocument));
    EXPECT_STREQ(kClipDocument, content->GetContentXml());
    IClipElement* pClip = content->GetClip();
    ASSERT_NE(nullptr, pClip);
    EXPECT_STREQ("A001C002", pClip->GetClipName());
    // The root of the parsed tree has the content element as its parent, not null.
    EXPECT_EQ(ElementPart(content.Get()), pClip->GetParentElement());
}

// Readers of one entry on two threads, each asking for the clip first: both
// get the one tree, whole.
TEST(ElementEntryTest, ContentBuildsOneTreeForTwoReadersAtOnce)
{
    // A race shows up only now and then, so the test repeats with a new, still unread content
    // element each round.
    for (int round = 0; round < 200; ++round)
    {
        ComPtr<IClipContentElement> content(new ClipContentElement(nullptr));
        ASSERT_EQ(S_OK, content->SetContentXml(kClipDocument));
        std::atomic<int> ready{0};
        IClipElement* clips[2] = {};
        auto read = [&](int reader) {
            ready.fetch_add(1);
            // Both readers wait here until the other has arrived, so their GetClip calls start as
            // close together as possible. Without it the first thread could finish before the
            // second begins.
            while (ready.load() < 2)
                std::this_thread::yield();
            clips[reader] = content->GetClip();
        };
        std::thread other(read, 1);
        read(0);
        // The join comes before the assertions for two reasons: it makes the other thread's write
        // to clips[1] visible here, and a failed ASSERT returns from the test, which would
        // otherwise destroy a thread that is still joinable and end the process.
        other.join();
        ASSERT_NE(nullptr, clips[0]) << "round " << round;
        ASSERT_EQ(clips[0], clips[1]) << "round " << round;
        EXPECT_STREQ("A001C002", clips[0]->GetClipName());
    }
}

TEST(ElementEntryTest, ContentThatDoesNotReadKeepsTheTextAndDropsTheTree)
{
    ComPtr<IClipContentElement> content(new ClipContentElement(nullptr));
    ASSERT_EQ(S_OK, content->SetContentXml(kClipDocument));

    const struct
    {
        const char* xml;
        HRESULT expected;
    } cases[] = {
        {"<Other><ClipContent/></Other>", E_FAIL},
        {"<ClipContent>", E_FAIL},
        {"", E_INVALIDARG},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(c.expected, content->SetContentXml(c.xml));
        // The text kept from the last good call is still readable, but GetClip does not build the
        // tree from it again. Callers must not take a non-empty text as a sign that a clip exists.
        EXPECT_EQ(nullptr, content->GetClip());
        EXPECT_STREQ(kClipDocument, content->GetContentXml());
    }
    EXPECT_EQ(E_POINTER, content->SetContentXml(nullptr));
}

} // namespace
