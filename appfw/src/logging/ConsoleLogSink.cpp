/*
 * Builds each record's line, newline included, in a reused member string, so that a single fwrite
 * call hands it to standard output.
 */
#include "logging/ConsoleLogSink.h"

#include <cstdio>

namespace appfw::logging {

ConsoleLogSink::ConsoleLogSink() : LogSink("ConsoleLogSink")
{
    m_line.reserve(1024);
}

HRESULT ConsoleLogSink::OnWrite(LogLevel level, const DateTime& time, const char* name, const char* message)
{
    Format(m_line, level, time, name, message);
    m_line += '\n';
    std::fwrite(m_line.data(), 1, m_line.size(), stdout);
    return S_OK;
}

} // namespace appfw::logging
