/*
 * Holds an error's source and text for a caller to read after a failure. Report fills a new object
 * and passes it out through IErrorInfo; the getters copy the strings into the caller's buffers
 * with CopyStringOut.
 */
#include "appfw/ErrorInfo.h"

#include "appfw/StringBuffer.h"

namespace appfw {

ErrorInfo::ErrorInfo() : Unknown("ErrorInfo", nullptr) {}

HRESULT ErrorInfo::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IErrorInfo)
        return GetInterface(static_cast<IErrorInfo*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT ErrorInfo::GetSource(char* buffer, int size, int* pLength)
{
    return CopyStringOut(m_source, buffer, size, pLength);
}

HRESULT ErrorInfo::SetSource(const char* text)
{
    m_source = text != nullptr ? text : "";
    return S_OK;
}

HRESULT ErrorInfo::GetError(char* buffer, int size, int* pLength)
{
    return CopyStringOut(m_error, buffer, size, pLength);
}

HRESULT ErrorInfo::SetError(const char* text)
{
    m_error = text != nullptr ? text : "";
    return S_OK;
}

// Both answers are success codes, so callers must compare with S_OK; SUCCEEDED is true either way.
HRESULT ErrorInfo::HasError()
{
    return m_error.empty() ? S_FALSE : S_OK;
}

void ErrorInfo::Report(IErrorInfo** ppError, const char* source, const char* text)
{
    if (ppError == nullptr)
        return;
    // Starts with a count of 0; the query below raises it to 1, and that reference belongs to the
    // caller.
    auto* pInfo = new ErrorInfo();
    pInfo->SetSource(source);
    pInfo->SetError(text);
    pInfo->NonDelegatingQueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(ppError));
}

} // namespace appfw
