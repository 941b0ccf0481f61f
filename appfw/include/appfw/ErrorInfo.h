#pragma once

#include <string>

#include "appfw/IErrorInfo.h"
#include "appfw/Unknown.h"

namespace appfw {

class ErrorInfo : public Unknown, public IErrorInfo
{
public:
    ErrorInfo();

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT GetSource(char* buffer, int size, int* pLength) override;
    HRESULT SetSource(const char* text) override;
    HRESULT GetError(char* buffer, int size, int* pLength) override;
    HRESULT SetError(const char* text) override;
    HRESULT HasError() override;

    // Hands a new error object to the caller when it asked for one (ppError not null).
    static void Report(IErrorInfo** ppError, const char* source, const char* text);

private:
    std::string m_source;
    std::string m_error;
};

} // namespace appfw
