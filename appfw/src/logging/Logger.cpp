/*
 * Filters a record by the logger's switch and level, completes it with name and time, and passes
 * it to the sinks that the log manager selects. The methods for the single levels all end in
 * Write, which holds m_mutex from the switch test to the last sink. The same mutex guards the
 * settings, so a setter waits for a running write and takes effect with the next one.
 */
#include "logging/Logger.h"

#include <cassert>
#include <chrono>
#include <ctime>
#include <vector>

#include "logging/LogManager.h"

namespace appfw::logging {

namespace {

DateTime CurrentLocalTime()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local = {};
    localtime_r(&seconds, &local);
    // Taken from the same now as the calendar fields; the remainder keeps the part below a second,
    // so 1700000000123 gives 123.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // std::tm counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,   local.tm_hour,
            local.tm_min,         local.tm_sec,     static_cast<int32_t>(milliseconds)};
}

} // namespace

Logger::Logger(LogManager* pLogManager, int channel, const char* name)
    : Unknown("Logger", nullptr), m_pLogManager(pLogManager), m_channel(channel), m_name(name != nullptr ? name : "")
{
    assert(pLogManager != nullptr);
    // The counted reference keeps the manager usable for as long as the logger exists; the
    // destructor gives it back.
    m_pLogManager->AddRef();
}

Logger::~Logger()
{
    m_pLogManager->Release();
}

HRESULT Logger::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_ILogger)
        return GetInterface(static_cast<ILogger*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT Logger::GetOutputEnabled(bool* pEnabled)
{
    if (pEnabled == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    *pEnabled = m_enabled;
    return S_OK;
}

HRESULT Logger::SetOutputEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_enabled = enabled;
    return S_OK;
}

HRESULT Logger::GetOutputLevel(LogLevel* pLevel)
{
    if (pLevel == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    *pLevel = m_level;
    return S_OK;
}

HRESULT Logger::SetOutputLevel(LogLevel level)
{
    if (level > LogLevel::FATAL)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_level = level;
    return S_OK;
}

HRESULT Logger::Write(LogLevel level, const char* message, const char* subName, const DateTime* pTime)
{
    if (level > LogLevel::FATAL || message == nullptr)
        return E_INVALIDARG;
    // Held while the sinks run, which keeps records in order. The mutex is not recursive, so a
    // sink must not call back into this logger from its own Write.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_enabled)
        return S_FALSE;
    std::vector<ComPtr<ILogSink>> sinks;
    // The manager gets both the record's level and the logger's own level, since nothing here
    // compares the two. Without a sink for the record the answer is S_FALSE, a success code that
    // tells the caller nothing was written.
    if (!m_pLogManager->GetLogSinks(m_channel, level, m_level, sinks))
        return S_FALSE;

    // Joins the two names with a dot: "net" and "http" give "net.http", while an empty logger name
    // gives just "http".
    std::string name = m_name;
    if (subName != nullptr && subName[0] != '\0')
    {
        if (!name.empty())
            name += '.';
        name += subName;
    }
    // Read once before the loop, so that every sink stamps the record with the same time.
    const DateTime time = pTime != nullptr ? *pTime : CurrentLocalTime();
    // The results of the sinks are not looked at: one that fails does not keep the record from the
    // next, and the caller still gets S_OK.
    for (const auto& pSink : sinks)
        pSink->Write(level, time, name.c_str(), message);
    return S_OK;
}

HRESULT Logger::Trace(const char* message, const char* subName, const DateTime* pTime)
{
    return Write(LogLevel::TRACE, message, subName, pTime);
}

HRESULT Logger::Debug(const char* message, const char* subName, const DateTime* pTime)
{
    return Write(LogLevel::DEBUG, message, subName, pTime);
}

HRESULT Logger::Info(const char* message, const char* subName, const DateTime* pTime)
{
    return Write(LogLevel::INFO, message, subName, pTime);
}

HRESULT Logger::Warning(const char* message, const char* subName, const DateTime* pTime)
{
    return Write(LogLevel::WARN, message, subName, pTime);
}

HRESULT Logger::Error(const char* message, const char* subName, const DateTime* pTime)
{
    return Write(LogLevel::ERROR, message, subName, pTime);
}

HRESULT Logger::Fatal(const char* message, const char* subName, const DateTime* pTime)
{
    return Write(LogLevel::FATAL, message, subName, pTime);
}

} // namespace appfw::logging
