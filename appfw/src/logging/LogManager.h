#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "appfw/Unknown.h"
#include "appfw/logging/ILogManager.h"
#include "comptr.h"

namespace appfw::logging {

// Holds the global output switch and level and the sinks of each channel; hands
// out loggers by name.
class LogManager : public Unknown, public ILogManager
{
public:
    LogManager();
    ~LogManager() override;

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT GetOutputEnabled(bool* pEnabled) override;
    HRESULT SetOutputEnabled(bool enabled) override;
    HRESULT GetOutputLevel(LogLevel* pLevel) override;
    HRESULT SetOutputLevel(LogLevel level) override;
    HRESULT GetLogger(const char* name, ILogger** ppLogger, int channel) override;
    HRESULT AddLogSink(ILogSink* pSink, int channel) override;
    HRESULT RemoveLogSink(ILogSink* pSink, int channel) override;
    HRESULT RemoveAllLogSinks(int channel) override;

    // For the loggers, read together under the mutex: false when the switch is off
    // or level is below the threshold (the greater of loggerLevel and the manager's
    // level); otherwise true with the channel's sinks, each with a reference.
    bool GetLogSinks(int channel, LogLevel level, LogLevel loggerLevel, std::vector<ComPtr<ILogSink>>& sinks);

private:
    std::map<int, std::vector<ILogSink*>> m_channels;
    bool m_enabled = true;
    LogLevel m_level = LogLevel::INFO;
    std::mutex m_mutex;
};

} // namespace appfw::logging
