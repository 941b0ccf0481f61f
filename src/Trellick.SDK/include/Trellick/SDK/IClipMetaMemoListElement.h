#pragma once

#include "Trellick/SDK/IClipMetaMemoElement.h"
#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IClipMetaMemoListElement = {0xA686B73D, 0x1333, 0x42E4, {0xB7, 0x50, 0x9D, 0x1F, 0x22, 0xA9, 0x52, 0x33}};

// The memo list of a metadata entry; it holds at most one memo.
struct IClipMetaMemoListElement : public IDataElement
{
    virtual IClipMetaMemoElement* GetMemo() = 0;
    virtual HRESULT CreateMemo(IClipMetaMemoElement** ppOut) = 0;
    virtual HRESULT DeleteMemo() = 0;
};

} // namespace Trellick::SDK
