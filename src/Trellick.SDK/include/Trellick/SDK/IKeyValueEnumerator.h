#pragma once

#include "appfw/IUnknown.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IKeyValueEnumerator = {0x08c3f9cc, 0x7794, 0x44ee, {0x80, 0xe0, 0xf8, 0xcf, 0x75, 0x88, 0x1d, 0x7c}};

// Walks a key-value collection in key order. Refuses to go on once the
// collection has changed, until it is reset or the collection enumerated anew.
struct IKeyValueEnumerator : public IUnknown
{
    virtual HRESULT Next(int count, const char** keys, const char** values, int* pFetched) = 0;
    virtual HRESULT Skip(int count) = 0;
    virtual void Reset() = 0;
};

} // namespace Trellick::SDK
