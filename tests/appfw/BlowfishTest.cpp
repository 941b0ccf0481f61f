/*
 * Checks util::Blowfish on two levels: the block function, which works in place on two 32-bit
 * words, and encrypt and decrypt, which work on byte buffers and handle padding. The block
 * function is held against known vectors first; the buffer tests then use it, or the same vectors,
 * to work out what encrypt must give. Further tests cover text keys, setting a second key, and
 * input whose end is not valid padding.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "config/Blowfish.h"

namespace {

// Reads two digits a byte, so "F0E1" gives F0 and E1. A single digit left at the end is dropped.
std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    return bytes;
}

// Half 0 is the first eight digits and half 1 the last eight, most significant first:
// "4EF997456198DD78" gives 0x4EF99745 and 0x6198DD78.
unsigned Word(const std::string& hex16, int half)
{
    return static_cast<unsigned>(std::strtoul(hex16.substr(half * 8, 8).c_str(), nullptr, 16));
}

// The key may have any whole number of bytes, and its length is taken from its digits; plain and
// cipher need 16 digits each, as Word cuts them at fixed places.
struct Vector
{
    const char* key;
    const char* plain;
    const char* cipher;
};

// The cipher author's published test data (hex, blocks as two big-endian words),
// including the variable key-length set that exercises the cyclic key schedule.
const Vector kPublishedVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
    {"F0E1", "FEDCBA9876543210", "E91D21C1D961A6D6"},
    {"F0E1D2", "FEDCBA9876543210", "E9C2B70A1BC65CF3"},
    {"F0E1D2C3", "FEDCBA9876543210", "BE1E639408640F05"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
};

TEST(BlowfishTest, BlockFunctionMatchesPublishedVectors)
{
    for (const Vector& v : kPublishedVectors)
    {
        const std::vector<uint8_t> key = FromHex(v.key);
        const util::Blowfish cipher(key.data(), static_cast<unsigned>(key.size()));
        unsigned left = Word(v.plain, 0);
        unsigned right = Word(v.plain, 1);
        cipher.encryptBlock(&left, &right);
        EXPECT_EQ(left, Word(v.cipher, 0)) << "key " << v.key;
        EXPECT_EQ(right, Word(v.cipher, 1)) << "key " << v.key;
        // The words still hold the cipher text just made, so this has to bring back the plain
        // block.
        cipher.decryptBlock(&left, &right);
        EXPECT_EQ(left, Word(v.plain, 0)) << "key " << v.key;
        EXPECT_EQ(right, Word(v.plain, 1)) << "key " << v.key;
    }
}

TEST(BlowfishTest, TextKeyIsItsBytesAndSetKeyStartsAfresh)
{
    // "0123456789ABCDEF" as a text key is 16 ASCII bytes, not the hex key above.
    const std::vector<uint8_t> bytes = FromHex("30313233343536373839414243444546");
    const util::Blowfish fromBytes(bytes.data(), static_cast<unsigned>(bytes.size()));
    util::Blowfish fromText("0123456789ABCDEF");
    // encryptBlock overwrites its arguments, so each cipher gets its own pair with the same start
    // values.
    unsigned l1 = 1, r1 = 2, l2 = 1, r2 = 2;
    fromBytes.encryptBlock(&l1, &r1);
    fromText.encryptBlock(&l2, &r2);
    EXPECT_EQ(l1, l2);
    EXPECT_EQ(r1, r2);

    // A second key setting rebuilds the state from the initial constants.
    util::Blowfish rekeyed("other key");
    rekeyed.setKey("0123456789ABCDEF");
    unsigned l3 = 1, r3 = 2;
    rekeyed.encryptBlock(&l3, &r3);
    // Anything left over from "other key" would make these words differ.
    EXPECT_EQ(l3, l1);
    EXPECT_EQ(r3, r1);
}

// Bytes 0-3 of a block are the left word and 4-7 the right, least significant first.
TEST(BlowfishTest, EncryptUsesLittleEndianHalvesAndPkcs5Padding)
{
    const std::vector<uint8_t> key = FromHex("1111111111111111");
    const util::Blowfish cipher(key.data(), static_cast<unsigned>(key.size()));
    // The published plain block 01234567 89ABCDEF laid out little-endian.
    const std::vector<uint8_t> block = FromHex("67452301EFCDAB89");
    const std::vector<uint8_t> out = cipher.encrypt(block.data(), static_cast<unsigned>(block.size()));
    // The eight bytes fill a block exactly, so padding adds a second block of eight bytes of 08.
    ASSERT_EQ(out.size(), 16u);
    const std::vector<uint8_t> expectedFirst = FromHex("30C60C7DC71EDAAF"); // 7D0CC630 AFDA1EC7, each reversed
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 8), expectedFirst);

    unsigned left = 0x08080808, right = 0x08080808; // a whole block of padding
    cipher.encryptBlock(&left, &right);
    const std::vector<uint8_t> second(out.begin() + 8, out.end());
    // Puts the word together again, lowest byte first. The top byte is made unsigned before the
    // shift, because shifting it as an int could reach the sign bit. The match with a lone
    // encryptBlock also shows that the first block has no influence on the second.
    EXPECT_EQ(second[0] | second[1] << 8 | second[2] << 16 | static_cast<unsigned>(second[3]) << 24, left);
    EXPECT_EQ(second[4] | second[5] << 8 | second[6] << 16 | static_cast<unsigned>(second[7]) << 24, right);
}

TEST(BlowfishTest, EncryptedLengthAndRoundTrip)
{
    const util::Blowfish cipher("K3y-for.tests");
    const std::string data = "The quick brown fox jumps";
    // 1 to 17 covers lengths below, at and just past one block and two blocks.
    for (unsigned length = 1; length <= 17; ++length)
    {
        const std::vector<uint8_t> out = cipher.encrypt(data.data(), length);
        // Padding adds 1 to 8 bytes: length 7 gives 8, length 8 gives 16 and length 17 gives 24.
        EXPECT_EQ(out.size(), (length / 8 + 1) * 8u) << length;
        const std::vector<uint8_t> back = cipher.decrypt(out.data(), static_cast<unsigned>(out.size()));
        EXPECT_EQ(std::string(back.begin(), back.end()), data.substr(0, length));
    }
}

TEST(BlowfishTest, DecryptKeepsTrailingPartialBlockAndInvalidPadding)
{
    const util::Blowfish cipher("key");
    std::vector<uint8_t> data = cipher.encrypt("12345678", 8); // 16 bytes, the second block all padding
    // Drops the padding block and keeps the enciphered "12345678". The byte added next belongs to
    // no whole block, so decrypt has to hand it back as it is.
    data.resize(8);
    data.push_back(0x00);
    const std::vector<uint8_t> nine = cipher.decrypt(data.data(), static_cast<unsigned>(data.size()));
    ASSERT_EQ(nine.size(), 9u) << "a last byte of 0 is no padding";
    EXPECT_EQ(std::string(nine.begin(), nine.begin() + 8), "12345678");
    EXPECT_EQ(nine[8], 0x00);

    // A last byte of 3 that is not preceded by two more 3s is no padding either.
    std::vector<uint8_t> plain = {'a', 'b', 'c', 'd', 'e', 'f', 2, 3};
    std::vector<uint8_t> enciphered = cipher.encrypt(plain.data(), 8);
    // Without the padding block that encrypt added, the data itself ends the message, and its last
    // bytes 2 and 3 are what decrypt examines as padding.
    enciphered.resize(8);
    const std::vector<uint8_t> back = cipher.decrypt(enciphered.data(), 8);
    EXPECT_EQ(back, plain);
}

} // namespace
