/*
 * Declares a sink that leaves the handling of a record to a function set at run time, which may be
 * replaced later.
 */
#pragma once

#include "appfw/logging/ICallbackLogSink.h"
#include "logging/LogSink.h"

namespace appfw::logging {

// Hands each record, unformatted, to the application's callback.
class CallbackLogSink : public LogSink, public ICallbackLogSink
{
public:
    CallbackLogSink();

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT Write(LogLevel level, const DateTime& time, const char* name, const char* message) override;
    // A null callback is accepted and switches the delivery off.
    HRESULT SetCallback(LogSinkCallback callback, void* pContext) override;

protected:
    HRESULT OnWrite(LogLevel level, const DateTime& time, const char* name, const char* message) override;

private:
    LogSinkCallback m_callback = nullptr;
    // Passed back to the callback untouched; the sink neither reads nor frees it, so its owner
    // keeps it valid while it is set.
    void* m_pContext = nullptr;
};

} // namespace appfw::logging
