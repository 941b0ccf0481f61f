/*
 * Tests the child list and its enumerator, mostly through a list of link elements made afresh for
 * each test. The list creates its children itself and keeps one reference to each, while the
 * caller gets a second one to release. Enumerators hold a position and a reference to the list,
 * and a change to the list makes them fail until they are reset. Several tests count active
 * objects to show that these references balance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ClipMetadata/AudioElementList.h"
#include "Entry/EntryLinkElementList.h"
#include "appfw/BaseObject.h"
#include "comptr.h"

using namespace Trellick::SDK;

namespace {

// A root list of link elements, as a feed operation would hand it out.
class ElementListTest : public ::testing::Test
{
protected:
    // This list is alive before a test reads the object count, so it is already part of each
    // "before" value.
    void SetUp() override { m_list = new EntryLinkElementList(nullptr); }

    // Adds a named child at the end. The returned pointer is borrowed: the local reference is gone
    // on return, and only the list keeps the child alive, so the result must not be used after the
    // child is removed.
    IDataElement* Append(const char* name = "")
    {
        ComPtr<IDataElement> child;
        EXPECT_EQ(S_OK, m_list->InsertElement(-1, &child));
        child->SetElementName(name);
        return child.Get();
    }

    // Copies the names in list order, so that a whole order can be compared in one assertion.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < m_list->GetElementCount(); ++i)
            names.emplace_back(m_list->GetElement(i)->GetElementName());
        return names;
    }

    ComPtr<IDataElementList> m_list;
};

TEST_F(ElementListTest, InsertPlacesChildrenByIndex)
{
    Append("a");
    Append("b");
    const struct
    {
        // Index 2 equals the count and appends. So do -1 and 7: an index outside the list is not
        // an error on insertion, though it is on removal.
        int index;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {"new", "a", "b"}},
        {1, {"a", "new", "b"}},
        {2, {"a", "b", "new"}},
        {-1, {"a", "b", "new"}},
        {7, {"a", "b", "new"}},
    };
    for (const auto& c : cases)
    {
        ComPtr<IDataElement> child;
        ASSERT_EQ(S_OK, m_list->InsertElement(c.index, &child));
        child->SetElementName("new");
        EXPECT_EQ(c.expected, Names()) << "index " << c.index;
        // Takes the new child out again, so each case starts from a and b.
        EXPECT_EQ(S_OK, m_list->RemoveElement(child.Get()));
    }
}

TEST_F(ElementListTest, ChildrenAreMadeByTheListWithTheListAsParent)
{
    ComPtr<IEntryLinkElement> link;
    ASSERT_EQ(S_OK, m_list->InsertElement(-1, IID_IEntryLinkElement, reinterpret_cast<void**>(&link)));
    ASSERT_TRUE(link);
    EXPECT_EQ(DataElementType::EntryLink, link->GetElementType());
    ComPtr<IDataElement> listPart;
    ASSERT_EQ(S_OK, m_list.As(IID_IDataElement, listPart));
    // The parent is the list itself, seen through its IDataElement part, not the element that owns
    // the list.
    EXPECT_EQ(listPart.Get(), link->GetParentElement());
    EXPECT_EQ(DataElementType::EntryLinkList, m_list->GetElementType());

    // An interface the element class lacks: the child is still inserted.
    void* pOther = reinterpret_cast<void*>(1);
    // S_OK reports the insertion, not the query, so a caller must test the pointer before using
    // it.
    EXPECT_EQ(S_OK, m_list->InsertElement(-1, IID_IAudioElement, &pOther));
    EXPECT_EQ(nullptr, pOther);
    EXPECT_EQ(2, m_list->GetElementCount());
}

TEST_F(ElementListTest, NullOutPointersCreateNothing)
{
    EXPECT_EQ(E_POINTER, m_list->InsertElement(-1, nullptr));
    EXPECT_EQ(E_POINTER, m_list->InsertElement(-1, IID_IEntryLinkElement, nullptr));
    EXPECT_EQ(0, m_list->GetElementCount());
    // The casts choose the overload; a bare nullptr would fit both the element and the name
    // version.
    EXPECT_EQ(E_POINTER, m_list->RemoveElement(static_cast<IDataElement*>(nullptr)));
    EXPECT_EQ(E_POINTER, m_list->RemoveElement(static_cast<const char*>(nullptr)));
    EXPECT_EQ(E_POINTER, m_list->EnumerateElements(nullptr));
}

TEST_F(ElementListTest, ListAndCallerEachHoldOneReference)
{
    const int before = BaseObject::m_activeObjects.load();
    IDataElement* pChild = nullptr;
    ASSERT_EQ(S_OK, m_list->InsertElement(-1, &pChild));
    // One reference for the list, one for the caller and the one just added make 3.
    EXPECT_EQ(3u, pChild->AddRef());
    pChild->Release();
    pChild->Release(); // the caller's reference; the list keeps the child
    EXPECT_EQ(before + 1, BaseObject::m_activeObjects.load());
    EXPECT_EQ(pChild, m_list->GetElement(0));

    // A literal 0 is an exact match for the index overload, so it is not taken as a null pointer.
    EXPECT_EQ(S_OK, m_list->RemoveElement(0));
    EXPECT_EQ(before, BaseObject::m_activeObjects.load());
}

TEST_F(ElementListTest, RemoveFindsTheSameObjectThroughAnyInterface)
{
    Append("a");
    IDataElement* pSecond = Append("b");
    ComPtr<IEntryLinkElement> link;
    ASSERT_EQ(S_OK, pSecond->QueryInterface(IID_IEntryLinkElement, reinterpret_cast<void**>(&link)));
    // The link interface's own IDataElement slots, not the element's IDataElement part.
    IDataElement* pThroughLink = link.Get();
    ASSERT_NE(pSecond, pThroughLink);
    // The addresses differ, so the list has to compare object identity and not raw pointers to
    // find the child.
    EXPECT_EQ(S_OK, m_list->RemoveElement(pThroughLink));
    EXPECT_EQ(std::vector<std::string>{"a"}, Names());
    // The link reference still keeps the removed object alive, so passing its pointer again is
    // valid; it is just no longer in the list.
    EXPECT_EQ(S_FALSE, m_list->RemoveElement(pThroughLink));

    ComPtr<IDataElementList> other(new EntryLinkElementList(nullptr));
    ComPtr<IDataElement> stranger;
    ASSERT_EQ(S_OK, other->InsertElement(-1, &stranger));
    // A child of another list is reported as not found and stays where it is.
    EXPECT_EQ(S_FALSE, m_list->RemoveElement(stranger.Get()));
}

TEST_F(ElementListTest, RemoveByNameAndIndex)
{
    Append("x");
    Append();
    Append("x");
    EXPECT_EQ(S_OK, m_list->RemoveElement("")); // the element whose name was never set
    // Only the first match goes, so of the two elements named x one is left.
    EXPECT_EQ(S_OK, m_list->RemoveElement("x"));
    EXPECT_EQ(std::vector<std::string>{"x"}, Names());
    // Names are compared with regard to case.
    EXPECT_EQ(S_FALSE, m_list->RemoveElement("X"));

    EXPECT_EQ(nullptr, m_list->GetElement(-1));
    EXPECT_EQ(nullptr, m_list->GetElement(1));
    // With one element left only index 0 is valid. A bad index is an error here, whereas a name
    // that is not found gives S_FALSE.
    EXPECT_EQ(E_INVALIDARG, m_list->RemoveElement(1));
    EXPECT_EQ(E_INVALIDARG, m_list->RemoveElement(-1));
    EXPECT_EQ(S_OK, m_list->RemoveElement(0));
    EXPECT_EQ(S_FALSE, m_list->RemoveElement("x"));
}

TEST_F(ElementListTest, ReleasingTheListReleasesEveryChild)
{
    const int before = BaseObject::m_activeObjects.load();
    ComPtr<IDataElement> kept;
    {
        ComPtr<IDataElementList> list(new AudioElementList(nullptr));
        ComPtr<IDataElement> child;
        ASSERT_EQ(S_OK, list->InsertElement(-1, &child));
        ASSERT_EQ(S_OK, list->InsertElement(-1, &kept));
        EXPECT_EQ(DataElementType::AudioList, list->GetElementType());
    }
    // A child that a caller still holds outlives the list.
    EXPECT_EQ(before + 1, BaseObject::m_activeObjects.load());
    kept.Reset();
    EXPECT_EQ(before, BaseObject::m_activeObjects.load());
}

TEST_F(ElementListTest, EnumeratorHandsOutChildrenInOrder)
{
    Append("a");
    Append("b");
    Append("c");
    ComPtr<IDataElementEnumerator> enumerator;
    ASSERT_EQ(S_OK, m_list->EnumerateElements(&enumerator));

    IDataElement* out[5] = {};
    int fetched = -1;
    // These three refused calls must not move the position, which is why the next read still
    // starts at a.
    EXPECT_EQ(E_INVALIDARG, enumerator->Next(0, out, &fetched));
    EXPECT_EQ(E_POINTER, enumerator->Next(1, nullptr, &fetched));
    // The fetched count may be left out only when a single element is asked for; otherwise the
    // caller could not tell how many it got.
    EXPECT_EQ(E_POINTER, enumerator->Next(2, out, nullptr));

    ASSERT_EQ(S_OK, enumerator->Next(1, out, nullptr));
    EXPECT_STREQ("a", out[0]->GetElementName());
    out[0]->Release();

    // Five are asked for and two remain: S_FALSE, a count of 2, and null in the unused slots.
    EXPECT_EQ(S_FALSE, enumerator->Next(5, out, &fetched));
    EXPECT_EQ(2, fetched);
    EXPECT_STREQ("b", out[0]->GetElementName());
    EXPECT_STREQ("c", out[1]->GetElementName());
    EXPECT_EQ(nullptr, out[2]);
    EXPECT_EQ(nullptr, out[4]);
    // Each element handed out carries a reference that the caller has to release.
    out[0]->Release();
    out[1]->Release();

    EXPECT_EQ(S_FALSE, enumerator->Next(1, out, &fetched));
    EXPECT_EQ(0, fetched);
    // The slot still held the address of b, so the null was written by this call.
    EXPECT_EQ(nullptr, out[0]);
}

TEST_F(ElementListTest, EnumeratorSkips)
{
    Append("a");
    Append("b");
    Append("c");
    ComPtr<IDataElementEnumerator> enumerator;
    ASSERT_EQ(S_OK, m_list->EnumerateElements(&enumerator));
    EXPECT_EQ(E_INVALIDARG, enumerator->Skip(-1));
    EXPECT_EQ(S_OK, enumerator->Skip(2));
    IDataElement* pOut = nullptr;
    ASSERT_EQ(S_OK, enumerator->Next(1, &pOut, nullptr));
    EXPECT_STREQ("c", pOut->GetElementName());
    pOut->Release();
    // Skipping nothing succeeds even at the end, while skipping one more than is left gives
    // S_FALSE.
    EXPECT_EQ(S_OK, enumerator->Skip(0));
    EXPECT_EQ(S_FALSE, enumerator->Skip(1));

    enumerator->Reset();
    // The largest int must not overflow the position. A skip that is too long stops at the end, so
    // the next read finds nothing.
    EXPECT_EQ(S_FALSE, enumerator->Skip(2147483647));
    EXPECT_EQ(S_FALSE, enumerator->Next(1, &pOut, nullptr));
}

TEST_F(ElementListTest, ChangedListInvalidatesEnumeratorsUntilReset)
{
    Append("a");
    ComPtr<IDataElementEnumerator> enumerator;
    ASSERT_EQ(S_OK, m_list->EnumerateElements(&enumerator));
    Append("b");

    IDataElement* pOut = reinterpret_cast<IDataElement*>(1);
    int fetched = -1;
    // The markers 1 and -1 set above must be replaced even on failure, so a caller never sees a
    // stale pointer or count.
    EXPECT_EQ(AFW_E_ENUM_INVALID, enumerator->Next(1, &pOut, &fetched));
    EXPECT_EQ(nullptr, pOut);
    EXPECT_EQ(0, fetched);
    EXPECT_EQ(AFW_E_ENUM_INVALID, enumerator->Skip(1));

    // Reset makes the enumerator valid for the changed list and goes back to the first element.
    enumerator->Reset();
    ASSERT_EQ(S_OK, enumerator->Next(1, &pOut, nullptr));
    EXPECT_STREQ("a", pOut->GetElementName());
    pOut->Release();
}

TEST_F(ElementListTest, StaleEnumeratorOverAShrunkListReadsTheEnd)
{
    Append("a");
    Append("b");
    Append("c");
    ComPtr<IDataElementEnumerator> old;
    ASSERT_EQ(S_OK, m_list->EnumerateElements(&old));
    // Leaves the old enumerator at position 3, which lies beyond the list once it is emptied.
    ASSERT_EQ(S_OK, old->Skip(3));
    m_list->RemoveAllElements();
    EXPECT_EQ(0, m_list->GetElementCount());

    ComPtr<IDataElementEnumerator> fresh;
    ASSERT_EQ(S_OK, m_list->EnumerateElements(&fresh)); // sets the shared flag again
    IDataElement* pOut = nullptr;
    // With the flag set again the old enumerator no longer notices the change, so only its bounds
    // check protects it: position 3 against a count of 0 must read as the end, not as an index or
    // a negative remainder.
    EXPECT_EQ(S_FALSE, old->Next(1, &pOut, nullptr));
    EXPECT_EQ(nullptr, pOut);
    EXPECT_EQ(S_FALSE, old->Skip(1));
}

TEST_F(ElementListTest, EnumeratorKeepsItsListAlive)
{
    const int before = BaseObject::m_activeObjects.load();
    Append("a");
    ComPtr<IDataElementEnumerator> enumerator;
    ASSERT_EQ(S_OK, m_list->EnumerateElements(&enumerator));
    // Drops the fixture's reference, leaving the enumerator as the only holder of the list.
    m_list.Reset();
    IDataElement* pOut = nullptr;
    ASSERT_EQ(S_OK, enumerator->Next(1, &pOut, nullptr));
    EXPECT_STREQ("a", pOut->GetElementName());
    pOut->Release();
    enumerator.Reset();
    // One less than before, because the fixture's list was counted then and is now freed along
    // with its child.
    EXPECT_EQ(before - 1, BaseObject::m_activeObjects.load());
}

} // namespace
