#pragma once

#include "appfw/IErrorInfo.h"
#include "appfw/IUnknown.h"
#include "appfw/config/IConfiguration.h"

namespace appfw::config {

inline constexpr GUID IID_IConfigurationLoader = {0xB06A5C64, 0xE4E7, 0x44F2, {0x82, 0xC7, 0x6E, 0xE7, 0xA5, 0xD5, 0x09, 0xEA}};
inline constexpr GUID CLSID_JsonConfigurationLoader = {0x1005FD16, 0xB768, 0x4F65, {0xB9, 0x05, 0x72, 0xE4, 0x04, 0x37, 0xF5, 0x46}};

// Reads a configuration file into a store and writes the store's writable properties back.
struct IConfigurationLoader : public IUnknown
{
    // The key under which values marked for encryption are enciphered in files.
    virtual HRESULT SetPassword(const char* password) = 0;
    virtual HRESULT Load(const char* fileName, IConfiguration* pConfiguration, appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT Save(const char* fileName, IConfiguration* pConfiguration, appfw::IErrorInfo** ppError) = 0;
};

} // namespace appfw::config
