#pragma once

#include "appfw/logging/ILogSink.h"

namespace appfw::logging {

inline constexpr GUID IID_IFileLogSink = {0x8C832042, 0x9D1F, 0x4E39, {0x86, 0x08, 0xEE, 0x05, 0x52, 0xB3, 0x64, 0x2E}};
inline constexpr GUID CLSID_FileLogSink = {0xEB065213, 0x5708, 0x430E, {0xAA, 0x8F, 0xC9, 0x29, 0x57, 0xA3, 0xF3, 0x71}};

// Settings of the sink that writes one log file per run; they apply until its file is opened.
struct IFileLogSink : public ILogSink
{
    virtual HRESULT SetOutputDirectory(const char* directory) = 0;
    virtual HRESULT SetFileNamePrefix(const char* prefix) = 0;
    virtual HRESULT SetFileExtension(const char* extension) = 0;
};

} // namespace appfw::logging
