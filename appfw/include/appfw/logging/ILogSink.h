/*
 * Contract of a log destination, which receives one record per Write call. The callback and file
 * sinks extend it with their own settings.
 */
#pragma once

#include "appfw/IUnknown.h"
#include "appfw/logging/DateTime.h"
#include "appfw/logging/LogLevel.h"

namespace appfw::logging {

inline constexpr GUID IID_ILogSink = {0x1E205B01, 0xD783, 0x4483, {0x82, 0xED, 0xE5, 0x87, 0x80, 0x6A, 0x37, 0x13}};
inline constexpr GUID CLSID_ConsoleLogSink = {0xD6D543F2, 0x419A, 0x444D, {0xB3, 0x4F, 0x76, 0x65, 0x81, 0x1B, 0xD7, 0x0F}};
inline constexpr GUID CLSID_DebugLogSink = {0x2D736D58, 0x7B95, 0x4967, {0xAE, 0xD9, 0x36, 0x7D, 0x7A, 0x7F, 0xA9, 0x42}};

struct ILogSink : public IUnknown
{
    // The time is a reference, so a caller must supply one, whereas ILogger takes a pointer.
    virtual HRESULT Write(LogLevel level, const DateTime& time, const char* name, const char* message) = 0;
};

} // namespace appfw::logging
