/*
 * Contract of a property store that is filled through AddProperty and read back by id or through
 * an enumerator. The read-only mark, encryption mark and value type are passed when a property is
 * added, since IConfigurationProperty has no setters for them.
 */
#pragma once

#include "appfw/IUnknown.h"
#include "appfw/config/IConfigurationProperty.h"
#include "appfw/config/IConfigurationPropertyEnumerator.h"
#include "appfw/config/ValueType.h"

namespace appfw::config {

inline constexpr GUID IID_IConfiguration = {0x72C0B407, 0xE6DF, 0x4E38, {0xB9, 0xA8, 0x36, 0x2D, 0xB9, 0x06, 0x8D, 0x9F}};
inline constexpr GUID CLSID_Configuration = {0xD5294974, 0x1C38, 0x4801, {0x9E, 0x8C, 0x32, 0xF2, 0xA1, 0x1B, 0x1D, 0x78}};

// In-memory store of typed properties keyed by dotted identifiers.
struct IConfiguration : public IUnknown
{
    virtual HRESULT GetPropertyCount(int* pCount) = 0;
    // The answer is the HRESULT itself. S_OK is 0, so the result must not be tested as a bool.
    virtual HRESULT IsContains(const char* id) = 0;
    virtual HRESULT GetProperty(const char* id, IConfigurationProperty** ppProperty) = 0;
    virtual HRESULT AddProperty(const char* id, bool readOnly, bool encrypt, ValueType type,
                                IConfigurationProperty** ppProperty) = 0;
    virtual HRESULT RemoveProperty(const char* id) = 0;
    virtual HRESULT RemoveAllProperties() = 0;
    virtual HRESULT GetPropertyEnumerator(IConfigurationPropertyEnumerator** ppEnumerator) = 0;
};

} // namespace appfw::config
