#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IClipMetaAccessElement = {0x9BBFDDE3, 0x7B43, 0x40B6, {0x88, 0x1D, 0x3C, 0x80, 0x55, 0x49, 0x95, 0xBE}};

// Who created the clip of a metadata entry.
struct IClipMetaAccessElement : public IDataElement
{
    virtual const char* GetCreator() = 0;
    virtual HRESULT SetCreator(const char* value) = 0;
};

} // namespace Trellick::SDK
