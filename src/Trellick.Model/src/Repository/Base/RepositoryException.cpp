/*
 * Builds printf-style message text of any length, trying a small buffer first and printing again
 * when the result is longer.
 */
#include "Trellick/Model/Repository/RepositoryException.h"

#include <cstdio>

namespace Trellick::Model::Repository {

std::string RepositoryException::FormatMessage(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatString(format, arguments);
    va_end(arguments);
    return text;
}

std::string RepositoryException::FormatString(const char* format, va_list arguments)
{
    std::string text(128, '\0');
    va_list copy;
    // A pass uses up its va_list, so each one works on a copy.
    va_copy(copy, arguments);
    int length = std::vsnprintf(&text[0], text.size(), format, copy);
    va_end(copy);
    if (length < 0)
        return std::string();
    // The returned length leaves out the terminator: 127 still fits in 128 bytes, while 128 needs
    // a second pass with 129.
    if (length >= 128)
    {
        text.resize(static_cast<size_t>(length) + 1);
        va_copy(copy, arguments);
        length = std::vsnprintf(&text[0], text.size(), format, copy);
        va_end(copy);
    }
    text.resize(static_cast<size_t>(length));
    return text;
}

} // namespace Trellick::Model::Repository
