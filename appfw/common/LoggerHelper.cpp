/*
 * Formats printf-style messages and passes them to an ILogger that may be swapped while other
 * threads log. At notes a source position for the calling thread, and the next level method on
 * that thread sends it along through Write. The mutex guards just the pointer; reference counts
 * keep a logger alive outside the lock.
 */
#include "appfw/logging/LoggerHelper.h"

#include <cstdio>

namespace appfw::logging {

namespace {

struct Location
{
    const char* sourceFile = nullptr;
    int line = 0;
};

// Shared by every LoggerHelper on the thread; the file name is kept as a pointer and must stay
// valid until Write.
thread_local Location t_nextLocation;

constexpr size_t kBufferSize = 512;
// Longer text is cut: the calls below pass 511, room for 510 characters and the NUL.
constexpr size_t kMaxText = 510;

} // namespace

LoggerHelper::~LoggerHelper()
{
    SetLogger(nullptr);
}

void LoggerHelper::SetLogger(ILogger* pLogger)
{
    if (pLogger != nullptr)
        pLogger->AddRef();
    ILogger* pOld = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        pOld = m_pLogger;
        m_pLogger = pLogger;
    }
    // Released after unlocking, so that the old logger's destructor cannot run under the mutex.
    if (pOld != nullptr)
        pOld->Release();
}

HRESULT LoggerHelper::SetLogManager(ILogManager* pManager, const char* name)
{
    if (pManager == nullptr)
    {
        SetLogger(nullptr);
        return S_OK;
    }
    ILogger* pLogger = nullptr;
    const HRESULT hr = pManager->GetLogger(name, &pLogger, 0);
    if (FAILED(hr))
        return hr;
    SetLogger(pLogger);
    // SetLogger took its own reference; the one from GetLogger is dropped here.
    pLogger->Release();
    return S_OK;
}

LoggerHelper& LoggerHelper::At(const char* sourceFile, int line)
{
    t_nextLocation.sourceFile = sourceFile;
    t_nextLocation.line = line;
    return *this;
}

#define LOGGER_HELPER_LEVEL(method, level)           \
    void LoggerHelper::method(const char* format, ...) \
    {                                                  \
        va_list arguments;                             \
        va_start(arguments, format);                   \
        Write(level, format, arguments);               \
        va_end(arguments);                             \
    }

LOGGER_HELPER_LEVEL(Trace, LogLevel::TRACE)
LOGGER_HELPER_LEVEL(Debug, LogLevel::DEBUG)
LOGGER_HELPER_LEVEL(Info, LogLevel::INFO)
LOGGER_HELPER_LEVEL(Warning, LogLevel::WARN)
LOGGER_HELPER_LEVEL(Error, LogLevel::ERROR)

void LoggerHelper::Write(LogLevel level, const char* format, va_list arguments)
{
    const Location location = t_nextLocation;
    // Cleared even when no logger is set, or a later message would carry this position.
    t_nextLocation = Location();

    ILogger* pLogger = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Referenced under the lock, so a concurrent SetLogger cannot free the logger before this
        // call is done with it.
        pLogger = m_pLogger;
        if (pLogger != nullptr)
            pLogger->AddRef();
    }
    if (pLogger == nullptr)
        return;

    char where[kBufferSize] = {};
    char message[kBufferSize] = {};
    if (location.sourceFile != nullptr && location.sourceFile[0] != '\0')
        std::snprintf(where, kMaxText + 1, "%s(%d)", location.sourceFile, location.line);
    std::vsnprintf(message, kMaxText + 1, format, arguments);

    pLogger->Write(level, message, where, nullptr);
    pLogger->Release();
}

} // namespace appfw::logging
