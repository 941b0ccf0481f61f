#pragma once

#include "appfw/IUnknown.h"
#include "appfw/config/IConfigurationProperty.h"

namespace appfw::config {

inline constexpr GUID IID_IConfigurationPropertyEnumerator = {0xD0126D7C, 0x4731, 0x4F8E, {0xA7, 0xE7, 0xB4, 0xD2, 0x2A, 0xB5, 0x0E, 0xF7}};

// Walks a configuration's properties in the order they were added.
struct IConfigurationPropertyEnumerator : public IUnknown
{
    virtual HRESULT Next(int count, IConfigurationProperty** ppProperties, int* pFetched) = 0;
    virtual HRESULT Skip(int count) = 0;
    virtual HRESULT Reset() = 0;
};

} // namespace appfw::config
