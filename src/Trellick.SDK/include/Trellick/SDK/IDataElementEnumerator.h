#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IDataElementEnumerator = {0x8C77D502, 0xA503, 0x48DE, {0xAE, 0x58, 0x30, 0x5D, 0xB8, 0xF8, 0x93, 0x7B}};

// Walks the children of an element list. Fails with AFW_E_ENUM_INVALID after
// the list changed until it is Reset.
struct IDataElementEnumerator : public IUnknown
{
    virtual HRESULT Next(int count, IDataElement** ppOut, int* pFetched) = 0;
    virtual HRESULT Skip(int count) = 0;
    virtual void Reset() = 0;
};

} // namespace Trellick::SDK
