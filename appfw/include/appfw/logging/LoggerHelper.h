#pragma once

#include <cstdarg>
#include <mutex>

#include "appfw/logging/ILogManager.h"
#include "appfw/logging/ILogger.h"

namespace appfw::logging {

// Per-class logging helper: holds the class's logger and prefixes each record
// with the source file and line of the call. Safe to use from several threads:
// the location of the next call is kept per thread and messages are formatted
// into buffers of the call itself.
class LoggerHelper
{
public:
    LoggerHelper() = default;
    virtual ~LoggerHelper();

    LoggerHelper(const LoggerHelper&) = delete;
    LoggerHelper& operator=(const LoggerHelper&) = delete;

    // Replaces the logger (a reference is taken; the previous one is released).
    void SetLogger(ILogger* pLogger);
    // Takes a new logger named name on channel 0 from the manager; null drops the logger.
    HRESULT SetLogManager(ILogManager* pManager, const char* name);

    // Stores the source location of this thread's next call.
    LoggerHelper& At(const char* sourceFile, int line);

    void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Debug(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Info(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Warning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Error(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    void Write(LogLevel level, const char* format, va_list arguments);

    std::mutex m_mutex;
    ILogger* m_pLogger = nullptr;
};

} // namespace appfw::logging

#define LOG_TRACE(helper, ...) (helper).At(__FILE_NAME__, __LINE__).Trace(__VA_ARGS__)
#define LOG_DEBUG(helper, ...) (helper).At(__FILE_NAME__, __LINE__).Debug(__VA_ARGS__)
#define LOG_INFO(helper, ...) (helper).At(__FILE_NAME__, __LINE__).Info(__VA_ARGS__)
#define LOG_WARN(helper, ...) (helper).At(__FILE_NAME__, __LINE__).Warning(__VA_ARGS__)
#define LOG_ERROR(helper, ...) (helper).At(__FILE_NAME__, __LINE__).Error(__VA_ARGS__)
