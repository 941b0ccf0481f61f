#pragma once

#include <mutex>
#include <string>

#include "appfw/Unknown.h"
#include "appfw/logging/ILogger.h"

namespace appfw::logging {

class LogManager;

// A named logger on one channel of a log manager, with its own switch and level.
// Records written through one logger reach the sinks one at a time, in order.
class Logger : public Unknown, public ILogger
{
public:
    Logger(LogManager* pLogManager, int channel, const char* name);
    ~Logger() override;

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT GetOutputEnabled(bool* pEnabled) override;
    HRESULT SetOutputEnabled(bool enabled) override;
    HRESULT GetOutputLevel(LogLevel* pLevel) override;
    HRESULT SetOutputLevel(LogLevel level) override;
    HRESULT Write(LogLevel level, const char* message, const char* subName, const DateTime* pTime) override;
    HRESULT Trace(const char* message, const char* subName, const DateTime* pTime) override;
    HRESULT Debug(const char* message, const char* subName, const DateTime* pTime) override;
    HRESULT Info(const char* message, const char* subName, const DateTime* pTime) override;
    HRESULT Warning(const char* message, const char* subName, const DateTime* pTime) override;
    HRESULT Error(const char* message, const char* subName, const DateTime* pTime) override;
    HRESULT Fatal(const char* message, const char* subName, const DateTime* pTime) override;

private:
    LogManager* m_pLogManager;
    const int m_channel;
    const std::string m_name;
    bool m_enabled = true;
    LogLevel m_level = LogLevel::INFO;
    std::mutex m_mutex;
};

} // namespace appfw::logging
