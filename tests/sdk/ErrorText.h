/*
 * Turns what an error object's getters report into strings that tests can compare, with a fixed
 * text for a null object.
 */
#pragma once

#include <string>

#include "appfw/IErrorInfo.h"

// The texts of an error object, read through its getters.
class ErrorText
{
public:
    static std::string Source(appfw::IErrorInfo* pError) { return Read(pError, &appfw::IErrorInfo::GetSource); }
    static std::string Error(appfw::IErrorInfo* pError) { return Read(pError, &appfw::IErrorInfo::GetError); }

private:
    static std::string Read(appfw::IErrorInfo* pError, HRESULT (appfw::IErrorInfo::*getter)(char*, int, int*))
    {
        if (pError == nullptr)
            return "<no error object>";
        int length = 0;
        (pError->*getter)(nullptr, 0, &length);
        // The first call only asks for the length. The extra byte leaves room for a terminator and
        // is cut off below.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        (pError->*getter)(&text[0], length, nullptr);
        text.resize(static_cast<size_t>(length));
        return text;
    }
};
