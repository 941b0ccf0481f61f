#pragma once

#include <cstdint>
#include <vector>

namespace util {

// The Blowfish block cipher in ECB mode with PKCS#5 padding. A block's bytes
// 0-3 form the left half and bytes 4-7 the right half, each read little-endian.
class Blowfish
{
public:
    // The initial state, without a key.
    Blowfish();
    Blowfish(const void* key, unsigned length);
    explicit Blowfish(const char* key);

    // Runs the key schedule over length key bytes (at least one).
    void setKey(const void* key, unsigned length);
    // Runs the key schedule over the bytes of a non-empty text.
    void setKey(const char* key);

    // The padded, enciphered data: a multiple of 8 bytes.
    std::vector<uint8_t> encrypt(const void* data, unsigned length) const;
    // Deciphers every complete block and removes valid padding; never fails.
    std::vector<uint8_t> decrypt(const void* data, unsigned length) const;

    void encryptBlock(unsigned* left, unsigned* right) const;
    void decryptBlock(unsigned* left, unsigned* right) const;
    unsigned feistel(unsigned x) const;

private:
    static constexpr int kRounds = 16;
    static constexpr unsigned kBlockSize = 8;

    uint32_t m_p[kRounds + 2];
    uint32_t m_s[4][256];
};

} // namespace util
