#pragma once

#include "appfw/logging/ILogSink.h"

namespace appfw::logging {

inline constexpr GUID IID_ICallbackLogSink = {0xE0398481, 0x55DF, 0x4304, {0x80, 0xD5, 0x40, 0x21, 0x92, 0x17, 0x82, 0xD6}};
inline constexpr GUID CLSID_CallbackLogSink = {0xE00C40E1, 0xBE4B, 0x4E88, {0xB8, 0xC1, 0x98, 0xA6, 0xBA, 0x3D, 0x06, 0xEB}};

// Receives each record as it came, on the writing thread, with the context given to SetCallback.
typedef void (*LogSinkCallback)(LogLevel level, const DateTime& time, const char* name, const char* message,
                                void* pContext);

struct ICallbackLogSink : public ILogSink
{
    // A null callback switches the callback off.
    virtual HRESULT SetCallback(LogSinkCallback callback, void* pContext) = 0;
};

} // namespace appfw::logging
