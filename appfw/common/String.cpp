/*
 * Small text helpers: bounded printf formatting, two ways of splitting and a character filter. The
 * split overloads differ in more than their parameter: one drops empty pieces and the other keeps
 * them, so passing ":" or ':' chooses the behaviour.
 */
#include "util/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace util {

// Text longer than size - 1 characters is cut and still ends in a NUL; with a null buffer or a
// size of 0 nothing is written.
char* String::format(char* buffer, size_t size, const char* format, ...)
{
    if (buffer == nullptr || size == 0)
        return buffer;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    return buffer;
}

// Each character of delimiters separates on its own, and a run of them counts as one: "a,;b" split
// at ",;" gives "a" and "b".
std::vector<std::string> String::split(const std::string& text, const std::string& delimiters)
{
    std::vector<std::string> pieces;
    std::string current;
    for (const char c : text)
    {
        if (delimiters.find(c) != std::string::npos)
        {
            if (!current.empty())
                pieces.push_back(current);
            current.clear();
        }
        else
        {
            current += c;
        }
    }
    if (!current.empty())
        pieces.push_back(current);
    return pieces;
}

// Keeps empty pieces except one after a final separator: "a,,b," gives "a", "" and "b". Empty text
// gives no pieces.
std::vector<std::string> String::split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find(separator, start);
        if (end == std::string::npos)
        {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Removes the characters wherever they stand, not just at the ends: "1 2." without blanks and
// periods is "12".
std::string String::trim(const std::string& text, const char* characters, int count)
{
    if (characters == nullptr || count <= 0)
        return text;
    // Never reads past the end of characters, whatever count says.
    const std::string removed(characters, strnlen(characters, static_cast<size_t>(count)));
    std::string result;
    result.reserve(text.size());
    for (const char c : text)
    {
        if (removed.find(c) == std::string::npos)
            result += c;
    }
    return result;
}

} // namespace util
