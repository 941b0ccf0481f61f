#pragma once

#include "appfw/IUnknown.h"
#include "appfw/logging/DateTime.h"
#include "appfw/logging/LogLevel.h"

namespace appfw::logging {

inline constexpr GUID IID_ILogSink = {0x1E205B01, 0xD783, 0x4483, {0x82, 0xED, 0xE5, 0x87, 0x80, 0x6A, 0x37, 0x13}};

struct ILogSink : public IUnknown
{
    virtual HRESULT Write(LogLevel level, const DateTime& time, const char* name, const char* message) = 0;
};

} // namespace appfw::logging
