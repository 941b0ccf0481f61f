/*
 * Contract for writing log records, with an output switch and level separate from those of
 * ILogManager. Write takes the level as an argument, while the six methods from Trace to Fatal
 * each stand for one LogLevel value.
 */
#pragma once

#include "appfw/IUnknown.h"
#include "appfw/logging/DateTime.h"
#include "appfw/logging/LogLevel.h"

namespace appfw::logging {

inline constexpr GUID IID_ILogger = {0x05D25E0A, 0xD209, 0x4E44, {0xAC, 0xA9, 0x25, 0x85, 0x9A, 0xC7, 0x10, 0x94}};

struct ILogger : public IUnknown
{
    virtual HRESULT GetOutputEnabled(bool* pEnabled) = 0;
    virtual HRESULT SetOutputEnabled(bool enabled) = 0;
    virtual HRESULT GetOutputLevel(LogLevel* pLevel) = 0;
    virtual HRESULT SetOutputLevel(LogLevel level) = 0;
    // There are no format arguments, so the message must be complete text; LoggerHelper does its
    // printf-style formatting before this point.
    virtual HRESULT Write(LogLevel level, const char* message, const char* subName, const DateTime* pTime) = 0;
    virtual HRESULT Trace(const char* message, const char* subName, const DateTime* pTime) = 0;
    virtual HRESULT Debug(const char* message, const char* subName, const DateTime* pTime) = 0;
    virtual HRESULT Info(const char* message, const char* subName, const DateTime* pTime) = 0;
    virtual HRESULT Warning(const char* message, const char* subName, const DateTime* pTime) = 0;
    virtual HRESULT Error(const char* message, const char* subName, const DateTime* pTime) = 0;
    virtual HRESULT Fatal(const char* message, const char* subName, const DateTime* pTime) = 0;
};

} // namespace appfw::logging
