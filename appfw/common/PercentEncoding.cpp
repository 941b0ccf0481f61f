/*
 * Percent-encodes text byte by byte, keeping the unreserved URI characters; a null pointer gives
 * an empty string. Slashes and percent signs are encoded as well, so it suits a single URL
 * component, not a whole or already encoded URL.
 */
#include "util/PercentEncoding.h"

namespace util {

std::string PercentEncoding::Encode(const char* text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    // Read as unsigned, since a byte above 0x7F could otherwise give a negative index into hex;
    // 0xC3 becomes %C3.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); p != nullptr && *p != '\0'; ++p)
    {
        const unsigned char c = *p;
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved)
        {
            encoded += static_cast<char>(c);
        }
        else
        {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0x0F];
        }
    }
    return encoded;
}

} // namespace util
