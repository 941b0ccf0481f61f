/*
 * Contract for handing out loggers and registering the sinks that take their output. Loggers and
 * sinks are both given a channel number, while the output switch and level are set without one.
 * LoggerHelper takes its loggers on channel 0.
 */
#pragma once

#include "appfw/IUnknown.h"
#include "appfw/logging/ILogSink.h"
#include "appfw/logging/ILogger.h"
#include "appfw/logging/LogLevel.h"

namespace appfw::logging {

inline constexpr GUID IID_ILogManager = {0x086F26CD, 0xE4EB, 0x40DD, {0x91, 0x7A, 0x38, 0x19, 0x33, 0x4A, 0x0D, 0x7B}};
inline constexpr GUID CLSID_LogManager = {0x892C25AB, 0x5C77, 0x42E1, {0x91, 0x79, 0x64, 0x1A, 0x72, 0xD6, 0x61, 0xB3}};

struct ILogManager : public IUnknown
{
    virtual HRESULT GetOutputEnabled(bool* pEnabled) = 0;
    virtual HRESULT SetOutputEnabled(bool enabled) = 0;
    virtual HRESULT GetOutputLevel(LogLevel* pLevel) = 0;
    virtual HRESULT SetOutputLevel(LogLevel level) = 0;
    // The channel follows the out pointer here, so it is the last argument, as in the sink
    // methods.
    virtual HRESULT GetLogger(const char* name, ILogger** ppLogger, int channel) = 0;
    virtual HRESULT AddLogSink(ILogSink* pSink, int channel) = 0;
    virtual HRESULT RemoveLogSink(ILogSink* pSink, int channel) = 0;
    virtual HRESULT RemoveAllLogSinks(int channel) = 0;
};

} // namespace appfw::logging
