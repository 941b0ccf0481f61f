/*
 * Carries an HRESULT beside the text of a std::runtime_error, so a catch site can turn a failed
 * typed read back into a result code.
 */
#pragma once

#include <cstdarg>
#include <stdexcept>
#include <string>

#include "appfw/ComTypes.h"

namespace Trellick::Model::Repository {

// Failure of a typed property or column read.
class RepositoryException : public std::runtime_error
{
public:
    RepositoryException(const std::string& message, HRESULT code) : std::runtime_error(message), m_code(code) {}

    HRESULT GetCode() const { return m_code; }

    static std::string FormatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The va_list is used up by formatting, so a caller must not read it again without va_copy.
    static std::string FormatString(const char* format, va_list arguments);

private:
    HRESULT m_code;
};

} // namespace Trellick::Model::Repository
