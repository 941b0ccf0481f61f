/*
 * Formats each record into a member string with 1024 characters reserved up front, then reports
 * success.
 */
#include "logging/DebugLogSink.h"

namespace appfw::logging {

DebugLogSink::DebugLogSink() : LogSink("DebugLogSink")
{
    m_line.reserve(1024);
}

HRESULT DebugLogSink::OnWrite(LogLevel level, const DateTime& time, const char* name, const char* message)
{
    Format(m_line, level, time, name, message);
    return S_OK;
}

} // namespace appfw::logging
