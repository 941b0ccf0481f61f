#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IClipMetaMemoElement = {0x11E4919C, 0x314A, 0x487C, {0x90, 0x4B, 0x21, 0x03, 0xD5, 0x17, 0xBD, 0xD2}};

// A memo of a metadata entry.
struct IClipMetaMemoElement : public IDataElement
{
    virtual const char* GetText() = 0;
    virtual HRESULT SetText(const char* value) = 0;
};

} // namespace Trellick::SDK
