#pragma once

#include <string>

#include "appfw/ComTypes.h"

namespace Trellick::SDK {

// A text field of an element: the getter hands out the element's own copy
// (never null), the setter copies and refuses a null pointer.
class TextValue
{
public:
    const char* Get() const { return m_text.c_str(); }

    HRESULT Set(const char* text)
    {
        if (text == nullptr)
            return E_POINTER;
        m_text = text;
        return S_OK;
    }

private:
    std::string m_text;
};

} // namespace Trellick::SDK
