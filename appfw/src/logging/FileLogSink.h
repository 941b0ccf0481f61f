#pragma once

#include <fstream>
#include <string>

#include "appfw/logging/IFileLogSink.h"
#include "logging/LogSink.h"

namespace appfw::logging {

// Writes the records into one file per sink, opened at the first record that
// reaches it and named after that record's time.
class FileLogSink : public LogSink, public IFileLogSink
{
public:
    FileLogSink();

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT Write(LogLevel level, const DateTime& time, const char* name, const char* message) override;
    HRESULT SetOutputDirectory(const char* directory) override;
    HRESULT SetFileNamePrefix(const char* prefix) override;
    HRESULT SetFileExtension(const char* extension) override;

protected:
    HRESULT OnWrite(LogLevel level, const DateTime& time, const char* name, const char* message) override;

private:
    HRESULT Open(const DateTime& time);

    std::string m_line;
    std::string m_directory;
    std::string m_prefix;
    std::string m_extension;
    std::ofstream m_file;
};

} // namespace appfw::logging
