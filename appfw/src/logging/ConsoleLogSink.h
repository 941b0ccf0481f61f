#pragma once

#include <string>

#include "logging/LogSink.h"

namespace appfw::logging {

// Writes each record as one line to standard output.
class ConsoleLogSink : public LogSink
{
public:
    ConsoleLogSink();

protected:
    HRESULT OnWrite(LogLevel level, const DateTime& time, const char* name, const char* message) override;

private:
    std::string m_line;
};

} // namespace appfw::logging
