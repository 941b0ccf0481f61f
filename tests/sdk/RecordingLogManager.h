/*
 * Lets a test read back what the code under test has logged. The object is manager and logger in
 * one, so GetLogger gives the same object for any name and all lines land in one list, in the
 * order written. Only Write records; the shortcuts such as Info and the settings answer E_NOTIMPL.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "appfw/Unknown.h"
#include "appfw/logging/ILogManager.h"
#include "comptr.h"

// A log manager whose one logger records every line written to it.
class RecordingLogManager : public Unknown, public appfw::logging::ILogManager, public appfw::logging::ILogger
{
public:
    struct Line
    {
        appfw::logging::LogLevel level;
        std::string message;
        std::string source;
    };

    RecordingLogManager() : Unknown("RecordingLogManager", nullptr) {}

    DECLARE_IUNKNOWN

    std::vector<Line> Lines()
    {
        // The lines are copied under the lock, so the caller can go through them while other
        // threads keep writing.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

    HRESULT GetLogger(const char*, appfw::logging::ILogger** ppLogger, int) override
    {
        // The caller gets its own reference to this object, so a logger still held keeps the
        // manager alive too.
        AddRef();
        *ppLogger = this;
        return S_OK;
    }
    HRESULT Write(appfw::logging::LogLevel level, const char* message, const char* source,
                  const appfw::logging::DateTime*) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The texts are copied, so the caller's buffers need not outlive the call. A null source
        // is stored as an empty text, but message must not be null, as a std::string is built from
        // it. The time is not kept.
        m_lines.push_back({level, message, source != nullptr ? source : ""});
        return S_OK;
    }

    HRESULT GetOutputEnabled(bool*) override { return E_NOTIMPL; }
    HRESULT SetOutputEnabled(bool) override { return E_NOTIMPL; }
    HRESULT GetOutputLevel(appfw::logging::LogLevel*) override { return E_NOTIMPL; }
    HRESULT SetOutputLevel(appfw::logging::LogLevel) override { return E_NOTIMPL; }
    HRESULT AddLogSink(appfw::logging::ILogSink*, int) override { return E_NOTIMPL; }
    HRESULT RemoveLogSink(appfw::logging::ILogSink*, int) override { return E_NOTIMPL; }
    HRESULT RemoveAllLogSinks(int) override { return E_NOTIMPL; }
    HRESULT Trace(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Debug(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Info(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Warning(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Error(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Fatal(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }

private:
    std::mutex m_mutex;
    std::vector<Line> m_lines;
};
