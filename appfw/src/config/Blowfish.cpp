/*
 * Enciphers and deciphers byte buffers with a 16-round Blowfish network over two 32-bit halves.
 * The tables m_p and m_s are the whole key state: setKey restores them from the constants, mixes
 * the key in and then runs encryptBlock on them to produce their final contents. encrypt and
 * decrypt work on a copy of the caller's data, block by block, and only read the tables, so the
 * key has to be set before them and both sides need the same one.
 */
#include "config/Blowfish.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "config/BlowfishConstants.h"

namespace util {

namespace {

uint32_t ReadLittleEndian(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void WriteLittleEndian(uint32_t word, uint8_t* bytes)
{
    bytes[0] = static_cast<uint8_t>(word);
    bytes[1] = static_cast<uint8_t>(word >> 8);
    bytes[2] = static_cast<uint8_t>(word >> 16);
    bytes[3] = static_cast<uint8_t>(word >> 24);
}

} // namespace

Blowfish::Blowfish()
{
    std::memcpy(m_p, BlowfishConstants::P, sizeof(m_p));
    std::memcpy(m_s, BlowfishConstants::S, sizeof(m_s));
}

Blowfish::Blowfish(const void* key, unsigned length) : Blowfish()
{
    setKey(key, length);
}

Blowfish::Blowfish(const char* key) : Blowfish()
{
    setKey(key);
}

void Blowfish::setKey(const char* pKey)
{
    assert(pKey != nullptr);
    assert(std::strlen(pKey) > 0);
    setKey(pKey, static_cast<unsigned>(std::strlen(pKey)));
}

void Blowfish::setKey(const void* key, unsigned length)
{
    assert(key != nullptr);
    assert(length > 0);
    std::memcpy(m_p, BlowfishConstants::P, sizeof(m_p));
    std::memcpy(m_s, BlowfishConstants::S, sizeof(m_s));

    const auto* bytes = static_cast<const uint8_t*>(key);
    unsigned position = 0;
    // The key bytes are taken high byte first and repeat over all 18 words. With the 3-byte key 01
    // 02 03 the first word is 0x01020301 and the second 0x02030102.
    for (uint32_t& p : m_p)
    {
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i)
        {
            word = word << 8 | bytes[position];
            position = (position + 1) % length;
        }
        p ^= word;
    }

    unsigned left = 0;
    unsigned right = 0;
    // Each call enciphers the previous result with the tables as changed so far, so neither the
    // order nor the starting zeros may change. It takes 9 calls for m_p and 512 for the S-boxes.
    for (int i = 0; i < kRounds + 2; i += 2)
    {
        encryptBlock(&left, &right);
        m_p[i] = left;
        m_p[i + 1] = right;
    }
    for (auto& box : m_s)
    {
        for (int i = 0; i < 256; i += 2)
        {
            encryptBlock(&left, &right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

// Each byte of x indexes its own S-box, the high byte the first: 0x01020304 combines entries 1, 2,
// 3 and 4 of boxes 0 to 3. The additions wrap at 32 bits.
unsigned Blowfish::feistel(unsigned x) const
{
    return ((m_s[0][x >> 24] + m_s[1][(x >> 16) & 0xFF]) ^ m_s[2][(x >> 8) & 0xFF]) + m_s[3][x & 0xFF];
}

void Blowfish::encryptBlock(unsigned* left, unsigned* right) const
{
    uint32_t l = *left;
    uint32_t r = *right;
    for (int i = 0; i < kRounds; ++i)
    {
        l ^= m_p[i];
        r ^= feistel(l);
        std::swap(l, r);
    }
    // The loop also swaps after its last round; this takes that swap back before the last two
    // subkeys are applied.
    std::swap(l, r);
    r ^= m_p[kRounds];
    l ^= m_p[kRounds + 1];
    *left = l;
    *right = r;
}

// Runs the same network with the subkeys in reverse order, 17 down to 0. feistel needs no inverse,
// since a second XOR with the same value cancels the first.
void Blowfish::decryptBlock(unsigned* left, unsigned* right) const
{
    uint32_t l = *left;
    uint32_t r = *right;
    for (int i = kRounds + 1; i > 1; --i)
    {
        l ^= m_p[i];
        r ^= feistel(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= m_p[1];
    l ^= m_p[0];
    *left = l;
    *right = r;
}

std::vector<uint8_t> Blowfish::encrypt(const void* pData, unsigned byteLen) const
{
    assert(pData != nullptr);
    assert(byteLen > 0);
    const auto* bytes = static_cast<const uint8_t*>(pData);
    // The padding is 1 to 8 bytes, never 0: 5 bytes of data get three bytes of value 3, and 8
    // bytes get a whole extra block of eights. That way decrypt can tell padding from data.
    const unsigned padding = kBlockSize - byteLen % kBlockSize;
    std::vector<uint8_t> result(bytes, bytes + byteLen);
    result.insert(result.end(), padding, static_cast<uint8_t>(padding));
    for (size_t offset = 0; offset < result.size(); offset += kBlockSize)
    {
        unsigned left = ReadLittleEndian(&result[offset]);
        unsigned right = ReadLittleEndian(&result[offset + 4]);
        encryptBlock(&left, &right);
        WriteLittleEndian(left, &result[offset]);
        WriteLittleEndian(right, &result[offset + 4]);
    }
    return result;
}

std::vector<uint8_t> Blowfish::decrypt(const void* pData, unsigned byteLen) const
{
    assert(pData != nullptr);
    assert(byteLen > 0);
    const auto* bytes = static_cast<const uint8_t*>(pData);
    std::vector<uint8_t> result(bytes, bytes + byteLen);
    // An incomplete last block stays as it was given: of 20 bytes, 16 are deciphered and 4 are
    // only copied.
    for (size_t offset = 0; offset + kBlockSize <= result.size(); offset += kBlockSize)
    {
        unsigned left = ReadLittleEndian(&result[offset]);
        unsigned right = ReadLittleEndian(&result[offset + 4]);
        decryptBlock(&left, &right);
        WriteLittleEndian(left, &result[offset]);
        WriteLittleEndian(right, &result[offset + 4]);
    }

    const unsigned padding = result.back();
    if (padding >= 1 && padding <= kBlockSize && padding <= result.size())
    {
        bool valid = true;
        // All the bytes counted by the last one must repeat its value. An ending of 02 03 03 is no
        // padding, and the result then keeps its full length.
        for (size_t i = result.size() - padding; i < result.size(); ++i)
            valid = valid && result[i] == padding;
        if (valid)
            result.resize(result.size() - padding);
    }
    return result;
}

} // namespace util
