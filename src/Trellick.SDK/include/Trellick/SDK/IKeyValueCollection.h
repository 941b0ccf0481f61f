#pragma once

#include "Trellick/SDK/IKeyValueEnumerator.h"
#include "appfw/IUnknown.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IKeyValueCollection = {0x718b7978, 0x5176, 0x42c1, {0xb3, 0xf4, 0x59, 0x3f, 0xed, 0x23, 0x4f, 0xb4}};

// Ordered text pairs with unique keys, handed to the feed operations as extra
// request parameters. Texts handed out point into the collection.
struct IKeyValueCollection : public IUnknown
{
    virtual int GetCount() = 0;
    virtual HRESULT IsContains(const char* key) = 0;
    virtual HRESULT GetValue(const char* key, const char** pValue) = 0;
    virtual HRESULT Add(const char* key, const char* value) = 0;
    virtual HRESULT Remove(const char* key) = 0;
    virtual void RemoveAll() = 0;
    virtual HRESULT Enumerate(IKeyValueEnumerator** ppEnumerator) = 0;
};

} // namespace Trellick::SDK
