/*
 * Stores one callback with its context and passes each record that reaches OnWrite to it, without
 * building a line of text first.
 */
#include "logging/CallbackLogSink.h"

namespace appfw::logging {

CallbackLogSink::CallbackLogSink() : LogSink("CallbackLogSink") {}

HRESULT CallbackLogSink::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_ICallbackLogSink)
        return GetInterface(static_cast<ICallbackLogSink*>(this), ppOut);
    return LogSink::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT CallbackLogSink::Write(LogLevel level, const DateTime& time, const char* name, const char* message)
{
    return LogSink::Write(level, time, name, message);
}

HRESULT CallbackLogSink::SetCallback(LogSinkCallback callback, void* pContext)
{
    // Both fields change under one lock, so no holder of the mutex finds a new callback paired
    // with the old context.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callback = callback;
    m_pContext = pContext;
    return S_OK;
}

HRESULT CallbackLogSink::OnWrite(LogLevel level, const DateTime& time, const char* name, const char* message)
{
    // Without a callback the record is dropped and the write still counts as a success.
    if (m_callback != nullptr)
        m_callback(level, time, name, message, m_pContext);
    return S_OK;
}

} // namespace appfw::logging
