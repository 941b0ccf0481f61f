/*
 * Exercises the key-value collection and its enumerators through their COM interfaces. The fixture
 * holds a fresh collection for each test, and enumerators made from it depend on its state: a
 * change to the pairs makes them report AFW_E_ENUM_INVALID until a Reset or a new Enumerate makes
 * them usable again. S_FALSE marks an absent key or a short fetch; as it is a success code, the
 * tests compare results exactly and do not test for mere success.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KeyValue/KeyValueCollection.h"
#include "comptr.h"

using namespace Trellick::SDK;

namespace {

class KeyValueCollectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* pCollection = new KeyValueCollection();
        // A fatal failure here keeps the test body from running, so the tests may use
        // m_pCollection without a null check.
        ASSERT_EQ(S_OK, pCollection->NonDelegatingQueryInterface(IID_IKeyValueCollection,
                                                                 reinterpret_cast<void**>(&m_pCollection)));
    }

    ComPtr<IKeyValueEnumerator> Enumerate()
    {
        ComPtr<IKeyValueEnumerator> pEnumerator;
        EXPECT_EQ(S_OK, m_pCollection->Enumerate(&pEnumerator));
        return pEnumerator;
    }

    // Every key that the enumerator hands out from where it stands, one at a time.
    static std::vector<std::string> Keys(IKeyValueEnumerator* pEnumerator)
    {
        std::vector<std::string> keys;
        const char* key = nullptr;
        const char* value = nullptr;
        // Next may omit the fetched count only when one pair is asked for. The loop also ends on
        // an error, so an invalidated enumerator gives a short or empty list, not a failure.
        while (pEnumerator->Next(1, &key, &value, nullptr) == S_OK)
            keys.push_back(key);
        return keys;
    }

    ComPtr<IKeyValueCollection> m_pCollection;
};

TEST_F(KeyValueCollectionTest, KeysComeInUnsignedByteOrder)
{
    for (const char* key : {"b", "a", "B", "ab", "\xC3\xA9"})
        ASSERT_EQ(S_OK, m_pCollection->Add(key, "v"));
    // B is 0x42, a is 0x61 and the accented letter starts with 0xC3; as a signed char that byte
    // would be negative and sort first. A prefix precedes the longer key, so a comes before ab.
    EXPECT_EQ((std::vector<std::string>{"B", "a", "ab", "b", "\xC3\xA9"}), Keys(Enumerate()));
}

TEST_F(KeyValueCollectionTest, AddReplacesValueAndChecksArguments)
{
    ASSERT_EQ(S_OK, m_pCollection->Add("user", "u1"));
    ASSERT_EQ(S_OK, m_pCollection->Add("user", "u2"));
    EXPECT_EQ(1, m_pCollection->GetCount());
    const char* value = nullptr;
    ASSERT_EQ(S_OK, m_pCollection->GetValue("user", &value));
    EXPECT_STREQ("u2", value);

    ASSERT_EQ(S_OK, m_pCollection->Add("empty", ""));
    ASSERT_EQ(S_OK, m_pCollection->GetValue("empty", &value));
    EXPECT_STREQ("", value);

    EXPECT_EQ(E_INVALIDARG, m_pCollection->Add("", "v"));
    EXPECT_EQ(E_POINTER, m_pCollection->Add("k", nullptr));
    EXPECT_EQ(E_POINTER, m_pCollection->Add(nullptr, "v"));
    EXPECT_EQ(E_POINTER, m_pCollection->GetValue("user", nullptr));
    EXPECT_EQ(E_POINTER, m_pCollection->IsContains(nullptr));
    EXPECT_EQ(E_POINTER, m_pCollection->Remove(nullptr));
    EXPECT_EQ(E_POINTER, m_pCollection->Enumerate(nullptr));
    // Just user and empty are there: the refused calls added and removed nothing.
    EXPECT_EQ(2, m_pCollection->GetCount());
}

TEST_F(KeyValueCollectionTest, AbsentKeyAnswersFalse)
{
    ASSERT_EQ(S_OK, m_pCollection->Add("a", "1"));
    EXPECT_EQ(S_OK, m_pCollection->IsContains("a"));
    EXPECT_EQ(S_FALSE, m_pCollection->IsContains("A"));
    const char* value = "untouched";
    EXPECT_EQ(S_FALSE, m_pCollection->GetValue("x", &value));
    // A miss clears the out-pointer, so a caller cannot go on reading its old value.
    EXPECT_EQ(nullptr, value);
    EXPECT_EQ(S_FALSE, m_pCollection->Remove("x"));
    EXPECT_EQ(S_OK, m_pCollection->Remove("a"));
    EXPECT_EQ(0, m_pCollection->GetCount());
}

TEST_F(KeyValueCollectionTest, ChangeInvalidatesEnumeratorsUntilReset)
{
    ASSERT_EQ(S_OK, m_pCollection->Add("a", "1"));
    ASSERT_EQ(S_OK, m_pCollection->Add("b", "2"));
    ComPtr<IKeyValueEnumerator> pFirst = Enumerate();
    ComPtr<IKeyValueEnumerator> pSecond = Enumerate();

    // Removing an absent key is no change.
    ASSERT_EQ(S_FALSE, m_pCollection->Remove("zz"));
    // Skip(0) moves nothing, which makes it a probe for whether the enumerator is still valid.
    EXPECT_EQ(S_OK, pFirst->Skip(0));

    ASSERT_EQ(S_OK, m_pCollection->Add("c", "3"));
    // The markers and the 7 show that a failing Next overwrites its out-parameters with null and
    // 0.
    const char* keys[2] = {"x", "x"};
    const char* values[2] = {"x", "x"};
    int fetched = 7;
    EXPECT_EQ(AFW_E_ENUM_INVALID, pFirst->Next(2, keys, values, &fetched));
    EXPECT_EQ(nullptr, keys[0]);
    EXPECT_EQ(nullptr, values[1]);
    EXPECT_EQ(0, fetched);
    EXPECT_EQ(AFW_E_ENUM_INVALID, pSecond->Skip(1));

    // A reset on one enumerator makes every enumerator of the collection usable.
    pFirst->Reset();
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Keys(pFirst));
    EXPECT_EQ(S_OK, pSecond->Skip(1));

    m_pCollection->RemoveAll();
    EXPECT_EQ(AFW_E_ENUM_INVALID, pSecond->Skip(0));
}

TEST_F(KeyValueCollectionTest, NextAndSkipReportShortFetches)
{
    ASSERT_EQ(S_OK, m_pCollection->Add("a", "1"));
    ASSERT_EQ(S_OK, m_pCollection->Add("b", "2"));
    ComPtr<IKeyValueEnumerator> pEnumerator = Enumerate();

    const char* keys[3] = {"x", "x", "x"};
    const char* values[3] = {"x", "x", "x"};
    int fetched = 0;
    EXPECT_EQ(E_INVALIDARG, pEnumerator->Next(0, keys, values, &fetched));
    EXPECT_EQ(E_POINTER, pEnumerator->Next(2, keys, values, nullptr));
    EXPECT_EQ(E_POINTER, pEnumerator->Next(1, nullptr, values, nullptr));

    // The refused calls did not move the position, so both pairs are still ahead: 3 asked for, 2
    // delivered, and the unused third slot is set to null.
    EXPECT_EQ(S_FALSE, pEnumerator->Next(3, keys, values, &fetched));
    EXPECT_EQ(2, fetched);
    EXPECT_STREQ("a", keys[0]);
    EXPECT_STREQ("2", values[1]);
    EXPECT_EQ(nullptr, keys[2]);
    EXPECT_EQ(nullptr, values[2]);

    pEnumerator->Reset();
    EXPECT_EQ(E_INVALIDARG, pEnumerator->Skip(-1));
    EXPECT_EQ(S_OK, pEnumerator->Skip(0));
    EXPECT_EQ(S_OK, pEnumerator->Skip(1));
    // One pair is left here; the oversized skip consumes it and stops at the end, where further
    // calls fetch nothing.
    EXPECT_EQ(S_FALSE, pEnumerator->Skip(5));
    EXPECT_EQ(S_FALSE, pEnumerator->Skip(1));
    EXPECT_EQ(S_FALSE, pEnumerator->Next(1, keys, values, &fetched));
    EXPECT_EQ(0, fetched);
}

TEST_F(KeyValueCollectionTest, RemovedPairIsNeverHandedOut)
{
    for (const char* key : {"a", "b", "c"})
        ASSERT_EQ(S_OK, m_pCollection->Add(key, key));
    ComPtr<IKeyValueEnumerator> pEnumerator = Enumerate();
    ASSERT_EQ(S_OK, pEnumerator->Skip(1));

    // The pair the enumerator would hand out next goes away; a new enumeration
    // makes the old enumerator valid again.
    ASSERT_EQ(S_OK, m_pCollection->Remove("b"));
    Enumerate();
    // The enumerator stood before b and now goes on with c; it neither starts over at a nor ends
    // early.
    EXPECT_EQ((std::vector<std::string>{"c"}), Keys(pEnumerator));
}

TEST_F(KeyValueCollectionTest, EnumeratorKeepsCollectionAlive)
{
    ASSERT_EQ(S_OK, m_pCollection->Add("k", "v"));
    ComPtr<IKeyValueEnumerator> pEnumerator = Enumerate();
    // Drops the fixture's reference, so from here the collection lives only through the
    // enumerator.
    m_pCollection.Reset();
    const char* key = nullptr;
    const char* value = nullptr;
    ASSERT_EQ(S_OK, pEnumerator->Next(1, &key, &value, nullptr));
    EXPECT_STREQ("k", key);
    EXPECT_STREQ("v", value);
}

} // namespace
