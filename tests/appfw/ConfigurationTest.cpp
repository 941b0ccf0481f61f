/*
 * Exercises the configuration store through its interfaces: adding, finding and removing
 * properties, typed values, enumeration and object lifetime. The fixture makes a new store for
 * each test, and its Add helper hands back property pointers that the tests then use directly.
 * Results are compared with exact HRESULT codes, because S_FALSE (nothing there, nothing done) is
 * a success code and must be told apart from S_OK. Enumerators depend on the store's state:
 * changing the set of properties makes them refuse until they are reset or a new enumerator is
 * taken. The last test compares the global count of live objects before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "appfw/AppFramework.h"
#include "appfw/BaseObject.h"
#include "appfw/config/IConfiguration.h"
#include "comptr.h"

namespace {

using appfw::config::IConfiguration;
using appfw::config::IConfigurationProperty;
using appfw::config::IConfigurationPropertyEnumerator;
using appfw::config::ValueType;

// Passes one less than the real size because the getters count characters without the terminator.
// With 64 zeroed bytes, identifiers of up to 63 characters fit and the result stays terminated.
std::string Id(IConfigurationProperty* pProperty)
{
    char buffer[64] = {};
    EXPECT_EQ(pProperty->GetID(buffer, sizeof(buffer) - 1, nullptr), S_OK);
    return buffer;
}

class ConfigurationTest : public ::testing::Test
{
protected:
    ConfigurationTest()
    {
        // EXPECT is used because the fatal ASSERT macros return from the enclosing function and
        // cannot be used in a constructor. A failure here is recorded, but the test body still
        // runs.
        EXPECT_EQ(AppFramework_CreateInstance(appfw::config::CLSID_Configuration, appfw::config::IID_IConfiguration,
                                              reinterpret_cast<void**>(&m_pConfig)),
                  S_OK);
    }

    // Expects success, so a test that wants a refusal has to call AddProperty itself. The
    // identifier is added to the failure message because many tests call this several times.
    ComPtr<IConfigurationProperty> Add(const char* id, ValueType type, bool readOnly = false)
    {
        ComPtr<IConfigurationProperty> pProperty;
        EXPECT_EQ(m_pConfig->AddProperty(id, readOnly, false, type, &pProperty), S_OK) << id;
        return pProperty;
    }

    ComPtr<IConfiguration> m_pConfig;
};

TEST_F(ConfigurationTest, AddGetRemoveAndIdentifiers)
{
    ComPtr<IConfigurationProperty> pFirst = Add("A", ValueType::INT);
    EXPECT_EQ(pFirst->SetValue(7), S_OK);

    ComPtr<IConfigurationProperty> pSecond;
    // A duplicate identifier is refused even with another type, and the out pointer stays null
    // instead of receiving the existing property.
    EXPECT_EQ(m_pConfig->AddProperty("A", false, false, ValueType::STRING, &pSecond), AFW_E_ALREADY_EXISTS);
    EXPECT_FALSE(pSecond);
    Add("a", ValueType::STRING); // identifiers are case-sensitive
    int count = 0;
    // Two remain, "A" and "a"; the refused duplicate did not count.
    EXPECT_EQ(m_pConfig->GetPropertyCount(&count), S_OK);
    EXPECT_EQ(count, 2);

    ComPtr<IConfigurationProperty> pFound;
    EXPECT_EQ(m_pConfig->GetProperty("A", &pFound), S_OK);
    int value = 0;
    EXPECT_EQ(pFound->GetValue(&value), S_OK);
    EXPECT_EQ(value, 7) << "the first property keeps its value";
    EXPECT_EQ(m_pConfig->IsContains("A"), S_OK);
    EXPECT_EQ(m_pConfig->IsContains("B"), S_FALSE);

    // Removing something that is not there is no error: the second call answers S_FALSE. An empty
    // identifier is treated the same way here, while IsContains and GetProperty reject it with
    // E_INVALIDARG.
    EXPECT_EQ(m_pConfig->RemoveProperty("A"), S_OK);
    EXPECT_EQ(m_pConfig->RemoveProperty("A"), S_FALSE);
    EXPECT_EQ(m_pConfig->RemoveProperty(""), S_FALSE);
    // Drops this reference; pFirst still holds one, which keeps the removed property alive for the
    // checks below.
    pFound.Reset();
    EXPECT_EQ(m_pConfig->GetProperty("A", &pFound), AFW_E_NOT_FOUND);
    // A caller that still holds the removed property can keep using it.
    EXPECT_EQ(pFirst->SetValue(8), S_OK);
    EXPECT_EQ(Id(pFirst), "A");
}

TEST_F(ConfigurationTest, ArgumentChecks)
{
    ComPtr<IConfigurationProperty> pProperty;
    // Each row breaks one argument and keeps the others valid, so the expected code can come from
    // that argument alone. withOut false passes a null out pointer.
    const struct
    {
        const char* id;
        ValueType type;
        bool withOut;
        HRESULT expected;
    } cases[] = {
        {nullptr, ValueType::INT, true, E_POINTER},
        {"", ValueType::INT, true, E_INVALIDARG},
        {"x", ValueType::INVALID, true, E_INVALIDARG},
        {"x", static_cast<ValueType>(9), true, E_INVALIDARG},
        {"x", ValueType::INT, false, E_POINTER},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(m_pConfig->AddProperty(c.id, false, false, c.type, c.withOut ? &pProperty : nullptr), c.expected);
        // No refused call may leave a property behind, so one pointer can serve all rows.
        EXPECT_FALSE(pProperty);
    }
    EXPECT_EQ(m_pConfig->IsContains(nullptr), E_POINTER);
    EXPECT_EQ(m_pConfig->IsContains(""), E_INVALIDARG);
    EXPECT_EQ(m_pConfig->GetProperty("", &pProperty), E_INVALIDARG);
    EXPECT_EQ(m_pConfig->GetProperty("x", nullptr), E_POINTER);
    EXPECT_EQ(m_pConfig->RemoveProperty(nullptr), E_POINTER);
    EXPECT_EQ(m_pConfig->GetPropertyCount(nullptr), E_POINTER);
    EXPECT_EQ(m_pConfig->GetPropertyEnumerator(nullptr), E_POINTER);
}

// Values are never converted: an INT property refuses long long, unsigned int, double and text,
// even where the number would fit. Callers must use the exact C++ type that belongs to the
// property's ValueType.
TEST_F(ConfigurationTest, TypedValuesMatchExactly)
{
    ComPtr<IConfigurationProperty> pInt = Add("i", ValueType::INT);
    ComPtr<IConfigurationProperty> pText = Add("s", ValueType::STRING);
    ComPtr<IConfigurationProperty> pFlag = Add("b", ValueType::BOOL, true);
    ComPtr<IConfigurationProperty> pULong = Add("u", ValueType::ULONG);

    long long wide = 5;
    EXPECT_EQ(pInt->GetValue(&wide), AFW_CONFIG_E_TYPE_MISMATCH);
    EXPECT_EQ(wide, 5) << "the output is left untouched";
    unsigned int unsignedValue = 0;
    EXPECT_EQ(pInt->GetValue(&unsignedValue), AFW_CONFIG_E_TYPE_MISMATCH);
    EXPECT_EQ(pInt->SetValue(1.5), AFW_CONFIG_E_TYPE_MISMATCH);
    EXPECT_EQ(pInt->SetValue("1"), AFW_CONFIG_E_TYPE_MISMATCH);
    // The null check comes before the type check: a null text on an INT property gives E_POINTER,
    // while the text "1" gives a type mismatch.
    EXPECT_EQ(pInt->SetValue(static_cast<const char*>(nullptr)), E_POINTER);
    EXPECT_EQ(pInt->GetValue(static_cast<int*>(nullptr)), E_POINTER);
    char buffer[16];
    EXPECT_EQ(pInt->GetValue(buffer, 15, nullptr), AFW_CONFIG_E_TYPE_MISMATCH);

    // The largest unsigned 64-bit value; a detour through double would round it up to 2^64 and the
    // comparison below would fail.
    EXPECT_EQ(pULong->SetValue(18446744073709551615ull), S_OK);
    unsigned long long big = 0;
    EXPECT_EQ(pULong->GetValue(&big), S_OK);
    EXPECT_EQ(big, 18446744073709551615ull);

    int length = -1;
    // A null buffer with a length pointer asks for the length alone. Starting at -1 shows that the
    // call really writes the 0.
    EXPECT_EQ(pText->GetValue(nullptr, 0, &length), S_OK);
    EXPECT_EQ(length, 0) << "a new string property is empty";
    EXPECT_EQ(pText->SetValue("hello"), S_OK);
    // The size counts characters without the terminator: "hello" is refused with 4 and accepted
    // with 5, where six bytes are written. The real buffer must therefore be at least one byte
    // larger than the size passed.
    EXPECT_EQ(pText->GetValue(buffer, 4, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(pText->GetValue(buffer, 5, &length), S_OK);
    EXPECT_STREQ(buffer, "hello");

    // Starts as true so that the false read below must come from the property.
    bool flag = true;
    EXPECT_EQ(pFlag->GetValue(&flag), S_OK);
    EXPECT_FALSE(flag) << "a new bool property reads false";
    EXPECT_EQ(pFlag->IsReadOnly(), S_OK);
    EXPECT_EQ(pFlag->SetValue(true), S_OK) << "read-only properties can change in memory";
    EXPECT_EQ(pFlag->GetValue(&flag), S_OK);
    EXPECT_TRUE(flag);
    EXPECT_EQ(pText->IsReadOnly(), S_FALSE);
    EXPECT_EQ(pText->IsEncrypt(), S_FALSE);

    EXPECT_EQ(pText->SetComment("note"), S_OK);
    // A null comment is accepted and clears the earlier "note", unlike a null text value, which is
    // refused.
    EXPECT_EQ(pText->SetComment(nullptr), S_OK);
    EXPECT_EQ(pText->GetComment(nullptr, 0, &length), S_OK);
    EXPECT_EQ(length, 0);
    ValueType type = ValueType::INVALID;
    EXPECT_EQ(pULong->GetValueType(&type), S_OK);
    EXPECT_EQ(type, ValueType::ULONG);
}

TEST_F(ConfigurationTest, EnumerationFollowsTheOrderOfAdding)
{
    // The identifiers are neither in ascending nor descending order, so a store that sorted them
    // would fail here.
    Add("z", ValueType::INT);
    Add("a", ValueType::INT);
    Add("m", ValueType::INT);
    ComPtr<IConfigurationPropertyEnumerator> pEnum;
    ASSERT_EQ(m_pConfig->GetPropertyEnumerator(&pEnum), S_OK);

    IConfigurationProperty* batch[2] = {};
    int fetched = -1;
    // The fetched count may be left out when one element is asked for, as at the end of this test,
    // but not for two: the caller could not tell how many slots were filled.
    EXPECT_EQ(pEnum->Next(2, batch, nullptr), E_POINTER);
    EXPECT_EQ(pEnum->Next(0, batch, &fetched), E_INVALIDARG);
    EXPECT_EQ(pEnum->Next(2, batch, &fetched), S_OK);
    ASSERT_EQ(fetched, 2);
    EXPECT_EQ(Id(batch[0]), "z");
    EXPECT_EQ(Id(batch[1]), "a");
    // Next hands out one reference per element, and raw pointers do not release themselves; the
    // caller must.
    batch[0]->Release();
    batch[1]->Release();
    // One element is left, so asking for two gives S_FALSE with a count of 1. The second slot
    // still held the old pointer to "a" and must come back as null.
    EXPECT_EQ(pEnum->Next(2, batch, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1);
    EXPECT_EQ(Id(batch[0]), "m");
    EXPECT_EQ(batch[1], nullptr);
    batch[0]->Release();
    EXPECT_EQ(pEnum->Next(2, batch, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0);

    EXPECT_EQ(pEnum->Reset(), S_OK);
    EXPECT_EQ(pEnum->Skip(-1), E_INVALIDARG);
    EXPECT_EQ(pEnum->Skip(0), S_OK);
    // From the start, skipping 2 of 3 leaves one. Skipping 5 more runs out and stays at the end,
    // so the next Skip(1) fails too instead of finding "m".
    EXPECT_EQ(pEnum->Skip(2), S_OK);
    EXPECT_EQ(pEnum->Skip(5), S_FALSE);
    EXPECT_EQ(pEnum->Skip(1), S_FALSE);
    EXPECT_EQ(pEnum->Reset(), S_OK);
    ComPtr<IConfigurationProperty> pOne;
    EXPECT_EQ(pEnum->Next(1, &pOne, nullptr), S_OK) << "one at a time needs no fetched count";
    EXPECT_EQ(Id(pOne), "z");
}

TEST_F(ConfigurationTest, ChangingThePropertySetInvalidatesEnumerators)
{
    Add("one", ValueType::INT);
    Add("two", ValueType::INT);
    ComPtr<IConfigurationPropertyEnumerator> pEnum;
    ASSERT_EQ(m_pConfig->GetPropertyEnumerator(&pEnum), S_OK);
    // Puts the enumerator behind both elements, so that without the invalid state the newly added
    // "three" would be next.
    ASSERT_EQ(pEnum->Skip(2), S_OK);

    // Step 0 adds and then resets, which makes the enumerator usable again. Step 1 removes without
    // a reset, so the enumerator is still invalid when step 2 empties the store.
    for (int change = 0; change < 3; ++change)
    {
        if (change == 0)
            Add("three", ValueType::INT);
        else if (change == 1)
            EXPECT_EQ(m_pConfig->RemoveProperty("one"), S_OK);
        else
            EXPECT_EQ(m_pConfig->RemoveAllProperties(), S_OK);
        // A made-up non-null address, never dereferenced, shows that a failing Next clears the out
        // pointer. A ComPtr could not hold it, since it would try to release it.
        IConfigurationProperty* pProperty = reinterpret_cast<IConfigurationProperty*>(1);
        EXPECT_EQ(pEnum->Next(1, &pProperty, nullptr), AFW_E_ENUM_INVALID) << change;
        EXPECT_EQ(pProperty, nullptr);
        EXPECT_EQ(pEnum->Skip(1), AFW_E_ENUM_INVALID) << change;
        // Changing a value is no change of the set.
        if (change == 0)
        {
            EXPECT_EQ(pEnum->Reset(), S_OK);
            ComPtr<IConfigurationProperty> pFirst;
            EXPECT_EQ(pEnum->Next(1, &pFirst, nullptr), S_OK);
            EXPECT_EQ(pFirst->SetValue(3), S_OK);
            ComPtr<IConfigurationProperty> pSecond;
            EXPECT_EQ(pEnum->Next(1, &pSecond, nullptr), S_OK);
            EXPECT_EQ(Id(pSecond), "two");
        }
    }
    // A position past the end of a shrunken store reads nothing after a reset elsewhere.
    Add("again", ValueType::INT);
    ComPtr<IConfigurationPropertyEnumerator> pFresh;
    // Taking a new enumerator also ends the invalid state for the old one. That one still stands
    // at position 2 from the reads in step 0, beyond the single element "again", so it answers
    // S_FALSE instead of AFW_E_ENUM_INVALID.
    ASSERT_EQ(m_pConfig->GetPropertyEnumerator(&pFresh), S_OK);
    ComPtr<IConfigurationProperty> pProperty;
    EXPECT_EQ(pEnum->Next(1, &pProperty, nullptr), S_FALSE);
    EXPECT_EQ(pEnum->Skip(1), S_FALSE);
}

TEST(ConfigurationLifetime, EnumeratorKeepsTheStoreAndReleasesEverything)
{
    // Compared as a difference, since objects from elsewhere in the process may be alive.
    const int before = BaseObject::m_activeObjects;
    {
        // Declared outside the inner block so that it outlives the caller's references to the
        // store and the property. It must keep the store alive by itself for the read after that
        // block.
        ComPtr<IConfigurationPropertyEnumerator> pEnum;
        {
            ComPtr<IConfiguration> pConfig;
            ASSERT_EQ(AppFramework_CreateInstance(appfw::config::CLSID_Configuration,
                                                  appfw::config::IID_IConfiguration,
                                                  reinterpret_cast<void**>(&pConfig)),
                      S_OK);
            ComPtr<IConfigurationProperty> pProperty;
            ASSERT_EQ(pConfig->AddProperty("k", false, false, ValueType::DOUBLE, &pProperty), S_OK);
            ASSERT_EQ(pConfig->GetPropertyEnumerator(&pEnum), S_OK);
        }
        ComPtr<IConfigurationProperty> pProperty;
        EXPECT_EQ(pEnum->Next(1, &pProperty, nullptr), S_OK);
        EXPECT_EQ(Id(pProperty), "k");
    }
    // All smart pointers are gone by now; a reference cycle between store and enumerator would
    // show as a higher count.
    EXPECT_EQ(BaseObject::m_activeObjects, before);
}

} // namespace
