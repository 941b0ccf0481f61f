/*
 * Checks property records at two levels. A small record with three properties exercises the
 * general rules for reading, writing, sizes and errors; then the four proxy record types are
 * checked through their interfaces. The last test calls each accessor by its position in the
 * virtual table and compares it with access by identifier, so the order of the interface methods
 * is pinned as well as the values. Each test builds its own records and no database is opened.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Repository/Proxy/ProxyClipData.h"
#include "Repository/Proxy/ProxyDownloadShotData.h"
#include "Repository/Proxy/ProxyMetadata.h"
#include "Repository/Proxy/ProxyShotData.h"
#include "Repository/Proxy/ProxyTable.h"
#include "Trellick/Model/Repository/IRepositoryData.h"
#include "comptr.h"
#include "RecordValues.h"

using namespace Trellick::Model::Repository;
using Trellick::Model::DateTimeOffset;

namespace {

// A record whose protected members the tests reach.
class TestRecord : public RepositoryData
{
public:
    // Registers one int, one text and one date under identifiers 1 to 3, which makes 0 and 4 the
    // nearest unknown identifiers.
    TestRecord() : RepositoryData("TestRecord", RepositoryDataType::ProxyShotData)
    {
        AddProperty(1, 7);
        AddProperty(2, std::string("hello"));
        AddProperty(3, DateTimeOffset{});
    }
    using RepositoryData::AddProperty;
    using RepositoryData::GetPropertyValueT;
};

// The template argument names the interface, so a class pointer is converted to it before the
// ComPtr is built and the test sees the record only through that interface.
template <class T>
ComPtr<T> Make(T* p)
{
    return ComPtr<T>(p);
}

} // namespace

TEST(RepositoryDataTest, TextPropertyFollowsTheBufferProtocol)
{
    auto record = Make<IRepositoryData>(new TestRecord());
    char buffer[8];
    int needed = 0;

    // The filler tells an untouched buffer from one that was cleared or partly written.
    std::memset(buffer, 'x', sizeof(buffer));
    // "hello" needs five characters and a terminator. A buffer of 5 is therefore refused, but the
    // needed size is still reported and the first byte stays as it was.
    EXPECT_EQ(E_OUTOFMEMORY, record->GetPropertyValue(2, buffer, 5, &needed));
    EXPECT_EQ(6, needed);
    EXPECT_EQ('x', buffer[0]);

    EXPECT_EQ(S_OK, record->GetPropertyValue(2, buffer, 7, &needed));
    EXPECT_STREQ("hello", buffer);
    EXPECT_EQ('\0', buffer[6]); // the rest of the buffer is cleared
    EXPECT_EQ(6, needed);

    needed = 0;
    // A null buffer is a size query as long as there is somewhere to put the size; with both
    // pointers null there is nothing to answer, which is an error.
    EXPECT_EQ(S_OK, record->GetPropertyValue(2, nullptr, 0, &needed));
    EXPECT_EQ(6, needed);
    EXPECT_EQ(E_POINTER, record->GetPropertyValue(2, nullptr, 0, nullptr));

    // Empty text is a valid value and still needs one byte for its terminator.
    EXPECT_EQ(S_OK, record->SetPropertyValue(2, "", 1));
    EXPECT_EQ(S_OK, record->GetPropertyValue(2, nullptr, 0, &needed));
    EXPECT_EQ(1, needed);
}

TEST(RepositoryDataTest, ValuePropertyFollowsTheBufferProtocol)
{
    auto record = Make<IRepositoryData>(new TestRecord());
    int needed = 0;
    EXPECT_EQ(S_OK, record->GetPropertyValue(1, nullptr, 0, &needed));
    EXPECT_EQ(4, needed);

    // Here a value property differs from a text one: when the buffer is too small, the size output
    // is not written. The -1 would be overwritten if it were.
    char small[3] = {'a', 'b', 'c'};
    needed = -1;
    EXPECT_EQ(E_OUTOFMEMORY, record->GetPropertyValue(1, small, 3, &needed));
    EXPECT_EQ(-1, needed);
    EXPECT_EQ('a', small[0]);

    int value = 0;
    // The size pointer may be null when a buffer is given.
    EXPECT_EQ(S_OK, record->GetPropertyValue(1, &value, 4, nullptr));
    EXPECT_EQ(7, value);
}

TEST(RepositoryDataTest, SetPropertyValueChecksSizeAndIdentifier)
{
    auto record = Make<IRepositoryData>(new TestRecord());
    // A size of zero is refused even with a valid pointer, and the earlier text must survive the
    // refusal.
    EXPECT_EQ(E_INVALIDARG, record->SetPropertyValue(2, "abc", 0));
    char text[8];
    record->GetPropertyValue(2, text, 8, nullptr);
    EXPECT_STREQ("hello", text);
    // The size is tested, not used as a length.
    EXPECT_EQ(S_OK, record->SetPropertyValue(2, "abc", 1));
    record->GetPropertyValue(2, text, 8, nullptr);
    EXPECT_STREQ("abc", text);

    // A date takes 28 bytes, so 27 is refused as a wrong size. With the right size and a null
    // source the error is E_POINTER instead.
    const DateTimeOffset date{2024, 3, 5, 7, 8, 9, 60};
    EXPECT_EQ(E_INVALIDARG, record->SetPropertyValue(3, &date, 27));
    EXPECT_EQ(E_POINTER, record->SetPropertyValue(3, nullptr, 28));

    int value = 1;
    // The identifiers just below and just above the registered range 1 to 3.
    for (int id : {0, 4})
    {
        EXPECT_EQ(E_INVALIDARG, record->SetPropertyValue(id, &value, 4));
        EXPECT_EQ(E_INVALIDARG, record->GetPropertyValue(id, &value, 4, nullptr));
    }
}

TEST(RepositoryDataTest, TypedReadAndRegistrationFailuresThrow)
{
    // Held as TestRecord, not as the interface, because the typed read and AddProperty are reached
    // through that class's using declarations.
    ComPtr<TestRecord> record(new TestRecord());
    try
    {
        // A try block instead of EXPECT_THROW, so that the code and the message of the exception
        // can be checked too.
        record->GetPropertyValueT<int>(99, nullptr);
        FAIL() << "no exception";
    }
    catch (const RepositoryException& e)
    {
        EXPECT_EQ(E_INVALIDARG, e.GetCode());
        EXPECT_STREQ("Not found property value. -> ID:99", e.what());
    }
    // The constructor already registered identifier 1. A second registration throws instead of
    // replacing the first, even though the value has the same type.
    EXPECT_THROW(record->AddProperty(1, 5), std::invalid_argument);
}

TEST(RepositoryDataTest, ValueTexts)
{
    EXPECT_EQ("true", RepositoryDataPropertyT<bool>(true).GetValueString());
    EXPECT_EQ("false", RepositoryDataPropertyT<bool>(false).GetValueString());
    // The last field, 60, does not appear in the text.
    EXPECT_EQ("2024-03-05 07:08:09",
              RepositoryDataPropertyT<DateTimeOffset>(DateTimeOffset{2024, 3, 5, 7, 8, 9, 60}).GetValueString());
    EXPECT_EQ("-12", RepositoryDataPropertyT<long long>(-12).GetValueString());
    // A status prints as its number, not as a name.
    EXPECT_EQ("2", RepositoryDataPropertyT<ClipStatus>(ClipStatus::Downloaded).GetValueString());
}

TEST(RepositoryDataTest, FormatMessageReturnsWholeText)
{
    // The lengths sit around 128 and far beyond it. The added mark makes each result one longer,
    // so 127 letters give 128 characters before the terminator; a result cut at a fixed buffer
    // size would fail the comparison.
    for (size_t length : {127u, 128u, 129u, 1000u})
    {
        const std::string text(length, 'a');
        EXPECT_EQ(text + "!", RepositoryException::FormatMessage("%s!", text.c_str()));
    }
}

TEST(ProxyRecordTest, NewShotStartsAtZero)
{
    ComPtr<IProxyShotData> shot(new ProxyShotData());
    EXPECT_EQ(RepositoryDataType::ProxyShotData, shot->GetDataType());
    EXPECT_EQ(0, shot->Id());
    EXPECT_EQ(0, shot->Duration());
    EXPECT_STREQ("", shot->Name());
    EXPECT_FALSE(shot->Published());
    EXPECT_EQ(ShotStatus::None, shot->Status());
    const DateTimeOffset date = shot->CreateDateAndTime();
    // Comparing the bytes covers all fields of the date at once.
    const DateTimeOffset zero{};
    EXPECT_EQ(0, std::memcmp(&zero, &date, sizeof(date)));
}

TEST(ProxyRecordTest, StatusSettersRefuseValuesOutsideTheirRange)
{
    ComPtr<IProxyShotData> shot(new ProxyShotData());
    ComPtr<IProxyDownloadShotData> downloadShot(new ProxyDownloadShotData());
    ComPtr<IProxyClipData> clip(new ProxyClipData());

    EXPECT_EQ(S_OK, shot->SetStatus(ShotStatus::Error));
    // Values on both sides of the range are tried, and the status read afterwards must still be
    // the last accepted one.
    EXPECT_EQ(E_INVALIDARG, shot->SetStatus(static_cast<ShotStatus>(7)));
    EXPECT_EQ(E_INVALIDARG, shot->SetStatus(static_cast<ShotStatus>(-1)));
    EXPECT_EQ(ShotStatus::Error, shot->Status());

    EXPECT_EQ(S_OK, downloadShot->SetStatus(ShotStatus::Combined));
    // The same enum has a narrower range here: a shot accepts Error, a download shot refuses it.
    EXPECT_EQ(E_INVALIDARG, downloadShot->SetStatus(ShotStatus::Error));
    EXPECT_EQ(E_INVALIDARG, downloadShot->SetStatus(static_cast<ShotStatus>(-1)));
    EXPECT_EQ(ShotStatus::Combined, downloadShot->Status());
    EXPECT_EQ(S_OK, downloadShot->SetTransStatus(TranscodeStatus::Transcoded));
    EXPECT_EQ(E_INVALIDARG, downloadShot->SetTransStatus(static_cast<TranscodeStatus>(4)));
    EXPECT_EQ(TranscodeStatus::Transcoded, downloadShot->TransStatus());

    EXPECT_EQ(S_OK, clip->SetStatus(ClipStatus::Downloaded));
    // Downloaded is 2, so 3 is the first value past the end.
    EXPECT_EQ(E_INVALIDARG, clip->SetStatus(static_cast<ClipStatus>(3)));
    EXPECT_EQ(ClipStatus::Downloaded, clip->Status());
}

TEST(ProxyRecordTest, TextAccessors)
{
    ComPtr<IProxyShotData> shot(new ProxyShotData());
    ComPtr<IProxyClipData> clip(new ProxyClipData());
    ComPtr<IProxyDownloadShotData> downloadShot(new ProxyDownloadShotData());
    EXPECT_EQ(E_POINTER, shot->SetName(nullptr));
    EXPECT_EQ(E_POINTER, clip->SetName(nullptr));
    EXPECT_EQ(E_POINTER, downloadShot->SetName(nullptr));

    char name[] = "Shot 1";
    EXPECT_EQ(S_OK, shot->SetName(name));
    // Changing the caller's array after the call shows that the record keeps its own copy of the
    // text.
    name[0] = 'X';
    EXPECT_STREQ("Shot 1", shot->Name());
    EXPECT_NE(static_cast<const char*>(name), shot->Name());
    // On char pointers EXPECT_EQ compares addresses, not text: two reads without a change between
    // them must return the same pointer.
    EXPECT_EQ(shot->Name(), shot->Name());
}

TEST(ProxyRecordTest, InterfacesAndIdentifiers)
{
    ComPtr<IProxyMetadata> metadata(new ProxyMetadata());
    void* p = nullptr;
    EXPECT_EQ(E_NOINTERFACE, metadata->QueryInterface(IID_IProxyClipData, &p));
    EXPECT_EQ(nullptr, p);
    ComPtr<IRepositoryData> data;
    ASSERT_EQ(S_OK, metadata->QueryInterface(IID_IRepositoryData, reinterpret_cast<void**>(&data)));
    EXPECT_EQ(RepositoryDataType::ProxyMetadata, data->GetDataType());

    // The largest 32-bit unsigned value, which a signed range could not hold.
    EXPECT_EQ(S_OK, metadata->SetSceneNumber(4294967295u));
    EXPECT_EQ(4294967295u, metadata->SceneNumber());

    ComPtr<IProxyClipData> clip(new ProxyClipData());
    clip->SetIndex(42);
    int index = 0;
    // SetIndex stores into property 4, so the named accessor and the identifier reach the same
    // value.
    EXPECT_EQ(S_OK, clip->GetPropertyValue(4, &index, 4, nullptr));
    EXPECT_EQ(42, index);
    // A clip has 13 properties, so 14 is the first unknown identifier.
    EXPECT_EQ(E_INVALIDARG, clip->GetPropertyValue(14, &index, 4, nullptr));
}

namespace {

// Calls the getter and setter of every property through the interface's slot
// table: property k has its getter at slot 2k+4 and its setter at slot 2k+5.
void CheckAccessorSlots(IRepositoryData* pInterface, const ProxyTable& table)
{
    // Reads the virtual table pointer from the start of the object. This relies on an ABI that
    // places it there and passes the object as the first argument of a member function. Property 1
    // lands on slots 6 and 7, so six slots come before the accessors; a clip's index, property 4,
    // has slots 12 and 13.
    void** slots = *reinterpret_cast<void***>(pInterface);
    // The first variant goes in through the setter and is read by identifier; the second goes in
    // by identifier and is read through the getter. Each accessor is thus checked against the
    // general path, and a getter cannot pass on the value left by the setter.
    const RecordValues first(1);
    const RecordValues second(2);
    for (const ProxyColumn& column : table.columns)
    {
        const int k = column.id;
        void* pGetter = slots[2 * k + 4];
        void* pSetter = slots[2 * k + 5];
        // Adds the column's name to failure messages, since all columns share the same assertions.
        SCOPED_TRACE(column.name);
        switch (column.kind)
        {
        case ColumnKind::Integer64:
        {
            // The function type in each cast must match the real accessor in parameters and
            // result. A new column kind needs its own matching casts.
            EXPECT_EQ(S_OK, reinterpret_cast<HRESULT (*)(void*, long long)>(pSetter)(pInterface, first.Integer64(k)));
            long long value = 0;
            pInterface->GetPropertyValue(k, &value, sizeof(value), nullptr);
            EXPECT_EQ(first.Integer64(k), value);
            value = second.Integer64(k);
            pInterface->SetPropertyValue(k, &value, sizeof(value));
            EXPECT_EQ(value, reinterpret_cast<long long (*)(void*)>(pGetter)(pInterface));
            break;
        }
        case ColumnKind::Integer32:
        case ColumnKind::Status:
        {
            // Status accessors are called as if they took and returned an int. Their values come
            // from Status(), because a setter would refuse the large numbers of Integer32().
            const bool status = column.kind == ColumnKind::Status;
            const int a = status ? first.Status(k) : first.Integer32(k);
            const int b = status ? second.Status(k) : second.Integer32(k);
            EXPECT_EQ(S_OK, reinterpret_cast<HRESULT (*)(void*, int)>(pSetter)(pInterface, a));
            int value = 0;
            pInterface->GetPropertyValue(k, &value, sizeof(value), nullptr);
            EXPECT_EQ(a, value);
            pInterface->SetPropertyValue(k, &b, sizeof(b));
            EXPECT_EQ(b, reinterpret_cast<int (*)(void*)>(pGetter)(pInterface));
            break;
        }
        case ColumnKind::Flag:
        case ColumnKind::Bool:
        {
            // Fixed values instead of Flag(), which can give false for the first variant. A new
            // record may already hold false, and the check would then pass without the setter
            // doing anything.
            EXPECT_EQ(S_OK, reinterpret_cast<HRESULT (*)(void*, bool)>(pSetter)(pInterface, true));
            bool value = false;
            pInterface->GetPropertyValue(k, &value, sizeof(value), nullptr);
            EXPECT_TRUE(value);
            value = false;
            pInterface->SetPropertyValue(k, &value, sizeof(value));
            EXPECT_FALSE(reinterpret_cast<bool (*)(void*)>(pGetter)(pInterface));
            break;
        }
        case ColumnKind::UnsignedText:
        {
            EXPECT_EQ(S_OK, reinterpret_cast<HRESULT (*)(void*, unsigned)>(pSetter)(pInterface, first.Unsigned(k)));
            unsigned value = 0;
            pInterface->GetPropertyValue(k, &value, sizeof(value), nullptr);
            EXPECT_EQ(first.Unsigned(k), value);
            value = second.Unsigned(k);
            pInterface->SetPropertyValue(k, &value, sizeof(value));
            EXPECT_EQ(value, reinterpret_cast<unsigned (*)(void*)>(pGetter)(pInterface));
            break;
        }
        case ColumnKind::Text:
        {
            const std::string a = first.Text(k);
            EXPECT_EQ(S_OK, reinterpret_cast<HRESULT (*)(void*, const char*)>(pSetter)(pInterface, a.c_str()));
            // Large enough for the test texts: the longest has 24 bytes, followed by a suffix such
            // as " #33/1" and the terminator.
            char value[64] = {};
            pInterface->GetPropertyValue(k, value, sizeof(value), nullptr);
            EXPECT_EQ(a, value);
            const std::string b = second.Text(k);
            pInterface->SetPropertyValue(k, b.c_str(), 1);
            EXPECT_EQ(b, reinterpret_cast<const char* (*)(void*)>(pGetter)(pInterface));
            break;
        }
        case ColumnKind::Date:
        {
            const DateTimeOffset a = first.Date(k);
            EXPECT_EQ(S_OK, reinterpret_cast<HRESULT (*)(void*, const DateTimeOffset*)>(pSetter)(pInterface, &a));
            DateTimeOffset value{};
            pInterface->GetPropertyValue(k, &value, sizeof(value), nullptr);
            EXPECT_EQ(0, std::memcmp(&a, &value, sizeof(a)));
            const DateTimeOffset b = second.Date(k);
            pInterface->SetPropertyValue(k, &b, sizeof(b));
            // The setter takes the date by pointer, but the getter returns it by value. The cast
            // has to say so, because the compiler may pass a hidden address for a result of this
            // size.
            value = reinterpret_cast<DateTimeOffset (*)(void*)>(pGetter)(pInterface);
            EXPECT_EQ(0, std::memcmp(&b, &value, sizeof(b)));
            break;
        }
        }
    }
}

} // namespace

TEST(ProxyRecordTest, AccessorsSitAtTheirSlots)
{
    ComPtr<IProxyShotData> shot(new ProxyShotData());
    ComPtr<IProxyMetadata> metadata(new ProxyMetadata());
    ComPtr<IProxyClipData> clip(new ProxyClipData());
    ComPtr<IProxyDownloadShotData> downloadShot(new ProxyDownloadShotData());
    CheckAccessorSlots(shot, ProxyTable::Shot);
    CheckAccessorSlots(metadata, ProxyTable::Metadata);
    CheckAccessorSlots(clip, ProxyTable::Clip);
    CheckAccessorSlots(downloadShot, ProxyTable::DownloadShot);
    // The slot check visits only the columns a table lists. Fixing the counts catches a column
    // dropped from a table, which would otherwise go untested without notice.
    EXPECT_EQ(28u, ProxyTable::Shot.columns.size());
    EXPECT_EQ(40u, ProxyTable::Metadata.columns.size());
    EXPECT_EQ(13u, ProxyTable::Clip.columns.size());
    EXPECT_EQ(33u, ProxyTable::DownloadShot.columns.size());
}
