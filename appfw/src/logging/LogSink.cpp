/*
 * Turns log records into text and passes them to a concrete sink under a lock. Write hands the raw
 * record to OnWrite without formatting it. Format and FormatCSV are static, take no lock and
 * overwrite the caller's string, so a sink can call them from inside OnWrite and reuse one buffer.
 */
#include "logging/LogSink.h"

#include <algorithm>
#include <cstdio>

namespace appfw::logging {

namespace {

const char* const kTags[] = {"[TRACE] ", "[DEBUG] ", "[INFO ] ", "[WARN ] ", "[ERROR] ", "[FATAL] "};
const char* const kCsvTags[] = {"TRACE,", "DEBUG,", "INFO,", "WARN,", "ERROR,", "FATAL,"};

const char* Tag(const char* const (&tags)[6], LogLevel level, const char* other)
{
    // The level is used directly as an index, so the tables must stay in the numeric order of
    // LogLevel; a value outside 0 to 5 yields the fallback text.
    const auto index = static_cast<int32_t>(level);
    return index >= 0 && index < 6 ? tags[index] : other;
}

void AppendNameAndMessage(std::string& line, const char* name, const char* message)
{
    if (name != nullptr && name[0] != '\0')
    {
        line += name;
        line += ' ';
    }
    if (message != nullptr)
        line += message;
    // Runs over the whole line, so a line feed in the name is replaced as well: "a\nb" becomes "a
    // b".
    std::replace(line.begin(), line.end(), '\n', ' ');
}

} // namespace

LogSink::LogSink(const char* name) : Unknown(name, nullptr) {}

HRESULT LogSink::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_ILogSink)
        return GetInterface(static_cast<ILogSink*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT LogSink::Write(LogLevel level, const DateTime& time, const char* name, const char* message)
{
    if (level > LogLevel::FATAL)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    return OnWrite(level, time, name, message);
}

void LogSink::Format(std::string& line, LogLevel level, const DateTime& time, const char* name, const char* message)
{
    char stamp[64];
    std::snprintf(stamp, sizeof(stamp), "%04d/%02d/%02d-%02d:%02d:%02d ", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    line.clear();
    line += stamp;
    line += Tag(kTags, level, "[-----] ");
    AppendNameAndMessage(line, name, message);
}

void LogSink::FormatCSV(std::string& line, LogLevel level, const DateTime& time, const char* name,
                        const char* message)
{
    char stamp[64];
    std::snprintf(stamp, sizeof(stamp), "%04d/%02d/%02d %02d:%02d:%02d,", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    line.clear();
    line += stamp;
    // Stamp and tag bring their own commas, while name and message share the last field:
    // "2024/03/05 07:08:09,INFO,net ready".
    line += Tag(kCsvTags, level, "-----,");
    AppendNameAndMessage(line, name, message);
}

} // namespace appfw::logging
