/*
 * Tests the ClipMetadata record by itself, without a service or any XML. One parameterized test
 * takes each text property through absent, full, refused, empty and absent again, using pointers
 * to its setter and getter from a table. The order of the steps matters, since each check relies
 * on the value that the step before it left in the record. The two numbers have a short test of
 * their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "ClipMetadata/ClipMetadata.h"
#include "comptr.h"

namespace {

using Trellick::SDK::IClipMetadata;

struct TextProperty
{
    // Becomes part of the test's name, so it must be unique and made of characters that gtest
    // accepts there.
    const char* name;
    size_t limit; // 0: no limit
    HRESULT (IClipMetadata::*set)(const char*);
    const char* (IClipMetadata::*get)();
};

class ClipMetadataRecord : public ::testing::TestWithParam<TextProperty>
{
protected:
    ClipMetadataRecord() { m_record = new Trellick::SDK::ClipMetadata(); }
    ComPtr<IClipMetadata> m_record;
};

TEST_P(ClipMetadataRecord, AcceptsTextsUpToTheLimitInBytes)
{
    const auto& p = GetParam();
    IClipMetadata* r = m_record.Get();
    EXPECT_EQ((r->*p.get)(), nullptr) << "a new record has every text absent";
    // Clearing a text that is already absent is no error.
    EXPECT_EQ((r->*p.set)(nullptr), S_OK);
    EXPECT_EQ((r->*p.get)(), nullptr);

    // Without a limit, 1000 bytes stand in for a long text.
    const size_t longest = p.limit != 0 ? p.limit : 1000;
    const std::string fits(longest, 'a');
    ASSERT_EQ((r->*p.set)(fits.c_str()), S_OK);
    // Compares the characters, not the addresses, because one side is a std::string.
    EXPECT_EQ((r->*p.get)(), fits);
    if (p.limit != 0)
    {
        EXPECT_EQ((r->*p.set)(std::string(p.limit + 1, 'b').c_str()), E_INVALIDARG);
        EXPECT_EQ((r->*p.get)(), fits) << "a refused text leaves the old value";
        // Limits count bytes: "é" is two bytes in UTF-8.
        std::string accented;
        // For a limit of 30 this makes 16 letters, or 32 bytes: too many bytes, yet few enough
        // letters to pass a check that counted those.
        for (size_t i = 0; i < p.limit / 2 + 1; ++i)
            accented += "\xC3\xA9";
        EXPECT_EQ((r->*p.set)(accented.c_str()), E_INVALIDARG);
    }
    EXPECT_EQ((r->*p.set)(""), S_OK);
    EXPECT_STREQ((r->*p.get)(), "") << "a present text may be empty";
    EXPECT_EQ((r->*p.set)(nullptr), S_OK);
    EXPECT_EQ((r->*p.get)(), nullptr);
}

// A new limited or unlimited text needs only a row here; its limit must match the one the setter
// applies.
INSTANTIATE_TEST_SUITE_P(
    Texts, ClipMetadataRecord,
    ::testing::Values(
        TextProperty{"UserClipName", 100, &IClipMetadata::SetUserClipName, &IClipMetadata::GetUserClipName},
        TextProperty{"Creator", 30, &IClipMetadata::SetCreator, &IClipMetadata::GetCreator},
        TextProperty{"Shooter", 30, &IClipMetadata::SetShooter, &IClipMetadata::GetShooter},
        TextProperty{"PlaceName", 100, &IClipMetadata::SetPlaceName, &IClipMetadata::GetPlaceName},
        TextProperty{"Altitude", 0, &IClipMetadata::SetAltitude, &IClipMetadata::GetAltitude},
        TextProperty{"Longitude", 0, &IClipMetadata::SetLongitude, &IClipMetadata::GetLongitude},
        TextProperty{"Latitude", 0, &IClipMetadata::SetLatitude, &IClipMetadata::GetLatitude},
        TextProperty{"ProgramName", 100, &IClipMetadata::SetProgramName, &IClipMetadata::GetProgramName},
        TextProperty{"Reporter", 30, &IClipMetadata::SetReporter, &IClipMetadata::GetReporter},
        TextProperty{"Purpose", 100, &IClipMetadata::SetPurpose, &IClipMetadata::GetPurpose},
        TextProperty{"Object", 100, &IClipMetadata::SetObject, &IClipMetadata::GetObject}),
    [](const ::testing::TestParamInfo<TextProperty>& info) { return std::string(info.param.name); });

// Numbers have no absent state: 0 is the starting value. The two values differ, so mixing up the
// fields would be noticed.
TEST(ClipMetadataNumbers, StartAtZeroAndKeepAnyValue)
{
    ComPtr<IClipMetadata> record = new Trellick::SDK::ClipMetadata();
    EXPECT_EQ(record->GetSceneNumber(), 0u);
    EXPECT_EQ(record->GetTakeNumber(), 0u);
    EXPECT_EQ(record->SetSceneNumber(4294967295u), S_OK);
    EXPECT_EQ(record->SetTakeNumber(7), S_OK);
    EXPECT_EQ(record->GetSceneNumber(), 4294967295u);
    EXPECT_EQ(record->GetTakeNumber(), 7u);
}

} // namespace
