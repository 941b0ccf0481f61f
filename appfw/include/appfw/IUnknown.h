#pragma once

#include "appfw/ComTypes.h"

inline constexpr GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Root of every interface that crosses a library.
struct IUnknown
{
    virtual HRESULT QueryInterface(const GUID& iid, void** ppOut) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};
