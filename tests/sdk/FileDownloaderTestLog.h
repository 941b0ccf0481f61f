/*
 * One object serves as both the log manager and the logger, so a class under test that asks the
 * manager for a logger writes straight into the object the test holds. Text arrives through Write,
 * possibly from worker threads, and is read back through copies or prefix counts. A single mutex
 * guards the list that all of them share.
 */
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "appfw/Unknown.h"
#include "appfw/logging/ILogManager.h"
#include "appfw/logging/ILogger.h"

// A logger that keeps the messages it receives, and a log manager that hands
// it out under every name; for tests that check the log lines of a class.
class RecordingLogger : public Unknown, public appfw::logging::ILogger, public appfw::logging::ILogManager
{
public:
    RecordingLogger() : Unknown("RecordingLogger", nullptr) {}

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override
    {
        // The casts matter because each interface is a separate base with its own address inside
        // the object. Passing plain this would hand out a pointer to the wrong base.
        if (iid == appfw::logging::IID_ILogger)
            return GetInterface(static_cast<appfw::logging::ILogger*>(this), ppOut);
        if (iid == appfw::logging::IID_ILogManager)
            return GetInterface(static_cast<appfw::logging::ILogManager*>(this), ppOut);
        return Unknown::NonDelegatingQueryInterface(iid, ppOut);
    }

    // Every message logged so far.
    std::vector<std::string> Messages()
    {
        // The copy is made under the lock, so a test can walk the result while other threads go on
        // logging.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }
    // How many messages begin with prefix.
    int Count(const std::string& prefix)
    {
        // Messages takes and releases the mutex itself. Locking it here as well would deadlock,
        // since std::mutex is not recursive.
        const auto messages = Messages();
        // Searching backwards from position 0 can match only at the start: "Err" counts "Error 5"
        // but not "No Err". An empty prefix counts every message.
        return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                              [&](const std::string& m) { return m.rfind(prefix, 0) == 0; }));
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.clear();
    }

    // ILogger
    HRESULT GetOutputEnabled(bool*) override { return E_NOTIMPL; }
    HRESULT SetOutputEnabled(bool) override { return E_NOTIMPL; }
    HRESULT GetOutputLevel(appfw::logging::LogLevel*) override { return E_NOTIMPL; }
    HRESULT SetOutputLevel(appfw::logging::LogLevel) override { return E_NOTIMPL; }
    HRESULT Write(appfw::logging::LogLevel, const char* message, const char*, const appfw::logging::DateTime*) override
    {
        // Only the text is kept; level, time and the other string are dropped. message must not be
        // null, because a std::string is built from it.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.push_back(message);
        return S_OK;
    }
    // These shortcuts record nothing, so a line logged through one of them does not show up in
    // Messages or Count.
    HRESULT Trace(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Debug(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Info(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Warning(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Error(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Fatal(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }

    // ILogManager
    HRESULT GetLogger(const char*, appfw::logging::ILogger** ppLogger, int) override
    {
        // The name is ignored, so lines logged under different names end up in one list, in the
        // order they were written.
        return GetInterface(static_cast<appfw::logging::ILogger*>(this), reinterpret_cast<void**>(ppLogger));
    }
    HRESULT AddLogSink(appfw::logging::ILogSink*, int) override { return E_NOTIMPL; }
    HRESULT RemoveLogSink(appfw::logging::ILogSink*, int) override { return E_NOTIMPL; }
    HRESULT RemoveAllLogSinks(int) override { return E_NOTIMPL; }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_messages;
};
