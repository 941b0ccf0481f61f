/*
 * Converts bytes to Base64 text and back in groups of 24 bits, three bytes against four
 * characters. Both directions share one alphabet, indexed when encoding and searched when
 * decoding. Null input gives an empty result.
 */
#include "config/Base64.h"

#include <cstring>

namespace util {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Characters outside the alphabet, '=' included, count as 0. The test for '\0' matters because
// strchr also finds the terminator, which would give 64.
uint32_t SixBits(char c)
{
    const char* p = c != '\0' ? std::strchr(kAlphabet, c) : nullptr;
    return p != nullptr ? static_cast<uint32_t>(p - kAlphabet) : 0;
}

} // namespace

std::string Base64::encode(const void* data, int length)
{
    if (data == nullptr || length <= 0)
        return std::string();
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::string text;
    text.reserve((static_cast<size_t>(length) + 2) / 3 * 4);
    for (int i = 0; i < length; i += 3)
    {
        const int count = length - i < 3 ? length - i : 3;
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        if (count > 1)
            group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (count > 2)
            group |= bytes[i + 2];
        text += kAlphabet[(group >> 18) & 0x3F];
        text += kAlphabet[(group >> 12) & 0x3F];
        // A lone byte 0x4D gives indices 19 and 16, then padding: "TQ==".
        text += count > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        text += count > 2 ? kAlphabet[group & 0x3F] : '=';
    }
    return text;
}

std::vector<uint8_t> Base64::decode(const char* text)
{
    std::vector<uint8_t> bytes;
    if (text == nullptr)
        return bytes;
    const size_t length = std::strlen(text);
    bytes.reserve((length + 3) / 4 * 3);
    for (size_t i = 0; i < length; i += 4)
    {
        uint32_t group = 0;
        // Positions past the end count as zero bits, and every group yields three bytes: "TQ=="
        // becomes 0x4D, 0, 0.
        for (size_t j = i; j < i + 4; ++j)
            group = group << 6 | (j < length ? SixBits(text[j]) : 0);
        bytes.push_back(static_cast<uint8_t>(group >> 16));
        bytes.push_back(static_cast<uint8_t>(group >> 8));
        bytes.push_back(static_cast<uint8_t>(group));
    }
    return bytes;
}

} // namespace util
