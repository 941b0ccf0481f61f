#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace util {

class String
{
public:
    // Formats into buffer, which holds size bytes; the text is cut to fit and
    // always terminated.
    static char* format(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Pieces of text between the delimiter characters; empty pieces never appear.
    static std::vector<std::string> split(const std::string& text, const std::string& delimiters);
    // Pieces of text between occurrences of separator: empty pieces between two
    // separators and before the first one are kept, nothing follows a separator
    // at the very end, and an empty text gives no pieces.
    static std::vector<std::string> split(const std::string& text, char separator);
    // text without every character equal to one of the first count of characters.
    static std::string trim(const std::string& text, const char* characters, int count);
};

} // namespace util
