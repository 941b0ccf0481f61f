/*
 * Carries a failure as text plus an HRESULT and builds printf-style text for it. FormatMessage
 * only gathers its arguments into a va_list; FormatString does the formatting.
 */
#include "appfw/AppFrameworkException.h"

#include <cstdio>

namespace appfw {

AppFrameworkException::AppFrameworkException(const char* message, HRESULT code)
    : std::runtime_error(message != nullptr ? message : ""), m_code(code)
{
}

AppFrameworkException::AppFrameworkException(const std::string& message, HRESULT code)
    : std::runtime_error(message), m_code(code)
{
}

std::string AppFrameworkException::FormatMessage(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatString(format, arguments);
    va_end(arguments);
    return text;
}

std::string AppFrameworkException::FormatString(const char* format, va_list arguments)
{
    std::string text(128, '\0');
    // Formatting uses up a va_list, so each pass works on its own copy and the caller's list is
    // left as it was.
    va_list copy;
    va_copy(copy, arguments);
    int length = std::vsnprintf(&text[0], text.size() + 1, format, copy);
    va_end(copy);
    if (length < 0)
        return std::string();
    // Text of 128 characters or more is formatted again in a string of the right size: 200
    // characters get a string of 201, cut back to 200 below.
    if (static_cast<size_t>(length) >= 128)
    {
        text.resize(static_cast<size_t>(length) + 1);
        va_copy(copy, arguments);
        std::vsnprintf(&text[0], text.size() + 1, format, copy);
        va_end(copy);
    }
    text.resize(static_cast<size_t>(length));
    return text;
}

} // namespace appfw
