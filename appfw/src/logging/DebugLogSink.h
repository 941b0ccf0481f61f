#pragma once

#include <string>

#include "logging/LogSink.h"

namespace appfw::logging {

// Formats each record for a debugger channel; this platform has none, so the line goes nowhere.
class DebugLogSink : public LogSink
{
public:
    DebugLogSink();

protected:
    HRESULT OnWrite(LogLevel level, const DateTime& time, const char* name, const char* message) override;

private:
    std::string m_line;
};

} // namespace appfw::logging
