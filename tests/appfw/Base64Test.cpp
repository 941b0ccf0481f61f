/*
 * Checks util::Base64 in both directions, with known pairs, odd input and a round trip. Decoding
 * gives three bytes for each group of four characters, padded or not, so a caller who needs the
 * exact length has to keep it and cut the result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/Base64.h"

namespace {

// Takes a std::string, not a C string, so that expected values can hold zero bytes.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(Base64Test, EncodesRfc4648Vectors)
{
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors)
        EXPECT_EQ(util::Base64::encode(plain, static_cast<int>(std::strlen(plain))), encoded) << plain;
    EXPECT_EQ(util::Base64::encode(nullptr, 3), "");
    EXPECT_EQ(util::Base64::encode("abc", -1), "");
    const uint8_t high[] = {0xFB, 0xFF};
    // The 16 bits split into 111110, 111111 and 1111 filled up to 111100: 62, 63 and 60, which are
    // +, / and 8.
    EXPECT_EQ(util::Base64::encode(high, 2), "+/8=");
}

TEST(Base64Test, DecodesWholeGroupsAndPadsWithZeroBytes)
{
    EXPECT_EQ(util::Base64::decode("Zm9vYmFy"), Bytes("foobar"));
    EXPECT_EQ(util::Base64::decode("Zm9v"), Bytes("foo"));
    // Padded groups still give three bytes each.
    EXPECT_EQ(util::Base64::decode("Zg=="), Bytes(std::string("f\0\0", 3)));
    EXPECT_EQ(util::Base64::decode("Zm9vYmE="), Bytes(std::string("fooba\0", 6)));
    EXPECT_EQ(util::Base64::decode("+/8="), (std::vector<uint8_t>{0xFB, 0xFF, 0x00}));
    EXPECT_TRUE(util::Base64::decode("").empty());
    EXPECT_TRUE(util::Base64::decode(nullptr).empty());
    // A short last group is completed with zeros; characters outside the alphabet count as zero.
    EXPECT_EQ(util::Base64::decode("Zm9vZg"), Bytes(std::string("foof\0\0", 6)));
    EXPECT_EQ(util::Base64::decode("A*AA"), Bytes(std::string("\0\0\0", 3)));
}

TEST(Base64Test, EveryByteValueRoundTrips)
{
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<uint8_t>(i);
    const std::string text = util::Base64::encode(all.data(), 256);
    // 256 bytes are 85 whole groups and one byte more: 86 groups of 4 characters.
    EXPECT_EQ(text.size(), 344u);
    std::vector<uint8_t> back = util::Base64::decode(text.c_str());
    // 86 groups of 3 bytes; the two beyond 256 come from the padding.
    ASSERT_EQ(back.size(), 258u);
    back.resize(256);
    EXPECT_EQ(back, all);
}

} // namespace
