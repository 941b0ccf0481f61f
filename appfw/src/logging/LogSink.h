#pragma once

#include <mutex>
#include <string>

#include "appfw/Unknown.h"
#include "appfw/logging/ILogSink.h"

namespace appfw::logging {

// Base of the sinks: checks the level and serialises each sink's output.
class LogSink : public Unknown, public ILogSink
{
public:
    explicit LogSink(const char* name);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT Write(LogLevel level, const DateTime& time, const char* name, const char* message) override;

    // The log line: time, level tag, name and message, with line feeds turned into
    // blanks and without a line terminator.
    static void Format(std::string& line, LogLevel level, const DateTime& time, const char* name,
                       const char* message);
    // The same content as comma-separated fields.
    static void FormatCSV(std::string& line, LogLevel level, const DateTime& time, const char* name,
                          const char* message);

protected:
    // Called with m_mutex held.
    virtual HRESULT OnWrite(LogLevel level, const DateTime& time, const char* name, const char* message) = 0;

    // Serialises OnWrite and the sink's settings.
    std::mutex m_mutex;
};

} // namespace appfw::logging
