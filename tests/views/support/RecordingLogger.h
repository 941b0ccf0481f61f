/*
 * Keeps the text passed to Write in memory, in order of arrival, for a test to read with
 * GetMessages. The level-specific calls and the output settings answer E_NOTIMPL and record
 * nothing. One mutex guards the list, so writing and reading may happen on different threads.
 */
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "appfw/logging/ILogger.h"

// A logger that keeps the messages written to it.
class RecordingLogger : public appfw::logging::ILogger
{
public:
    // Returns a copy made under the lock, so a test can walk it while other threads write; later
    // messages need a new call.
    std::vector<std::string> GetMessages()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }

    HRESULT QueryInterface(const GUID&, void** ppObject) override
    {
        *ppObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_references; }
    // Counts without deleting at zero, so the object's lifetime stays with whoever created it.
    ULONG Release() override { return --m_references; }
    HRESULT GetOutputEnabled(bool*) override { return E_NOTIMPL; }
    HRESULT SetOutputEnabled(bool) override { return E_NOTIMPL; }
    HRESULT GetOutputLevel(appfw::logging::LogLevel*) override { return E_NOTIMPL; }
    HRESULT SetOutputLevel(appfw::logging::LogLevel) override { return E_NOTIMPL; }
    HRESULT Write(appfw::logging::LogLevel, const char* message, const char*,
                  const appfw::logging::DateTime*) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.emplace_back(message);
        return S_OK;
    }
    HRESULT Trace(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Debug(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Info(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Warning(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Error(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Fatal(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }

private:
    std::atomic<ULONG> m_references{1};
    std::mutex m_mutex;
    std::vector<std::string> m_messages;
};
