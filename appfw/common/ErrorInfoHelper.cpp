/*
 * Reads an IErrorInfo's text in two calls, one for the length and one for the characters; pError
 * must not be null.
 */
#include "appfw/ErrorInfoHelper.h"

#include "appfw/AppFrameworkException.h"

namespace appfw {

std::string ErrorInfoHelper::GetError(IErrorInfo* pError)
{
    int length = 0;
    HRESULT hr = pError->GetError(nullptr, 0, &length);
    if (FAILED(hr) || length < 1)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    // ErrorInfo writes its NUL at text[length], the string's own terminator.
    hr = pError->GetError(&text[0], length, nullptr);
    if (FAILED(hr))
        throw AppFrameworkException("Failed to get error.", hr);
    return text;
}

} // namespace appfw
