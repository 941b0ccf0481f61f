#pragma once

#include <string>

namespace util {

class PercentEncoding
{
public:
    // Every byte but the unreserved characters of a URL (letters, digits,
    // "-", ".", "_", "~") as %XX, so that no text can add, hide or cut a path
    // segment or a query parameter. A null text gives the empty text.
    static std::string Encode(const char* text);
};

} // namespace util
