#pragma once

#include <cstdarg>
#include <stdexcept>
#include <string>

#include "appfw/ComTypes.h"

namespace appfw {

// Thrown inside components; turned into a code and an error object at the interface.
class AppFrameworkException : public std::runtime_error
{
public:
    AppFrameworkException(const char* message, HRESULT code);
    AppFrameworkException(const std::string& message, HRESULT code);

    HRESULT GetCode() const { return m_code; }

    static std::string FormatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static std::string FormatString(const char* format, va_list arguments);

private:
    HRESULT m_code;
};

} // namespace appfw
