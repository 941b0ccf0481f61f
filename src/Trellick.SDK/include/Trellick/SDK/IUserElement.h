#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IUserElement = {0x442C6A7A, 0xEA45, 0x4856, {0x97, 0x03, 0x48, 0x2D, 0x82, 0xF9, 0x71, 0x2F}};

// An Atom person: the author of an entry.
struct IUserElement : public IDataElement
{
    virtual const char* GetName() = 0;
    virtual HRESULT SetName(const char* value) = 0;
    virtual const char* GetURI() = 0;
    virtual HRESULT SetURI(const char* value) = 0;
};

} // namespace Trellick::SDK
