#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace util {

// Base64 with the standard alphabet and "=" padding, without line breaks.
class Base64
{
public:
    // The empty text for null data or a length of 0 or less.
    static std::string encode(const void* data, int length);
    // Three bytes per group of four characters, padded groups included: a text
    // ending in "=" or "==" gives one or two trailing zero bytes. Characters
    // outside the alphabet count as zero.
    static std::vector<uint8_t> decode(const char* text);
};

} // namespace util
