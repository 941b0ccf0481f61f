#include "net/HttpResponse.h"

#include "net/BufferCopy.h"

namespace appfw::net {

HttpResponse::HttpResponse() : Unknown("HttpResponse", nullptr) {}

HRESULT HttpResponse::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IHttpResponse)
        return GetInterface(static_cast<IHttpResponse*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT HttpResponse::GetStatusCode(int* pCode)
{
    if (pCode == nullptr)
        return E_POINTER;
    *pCode = m_statusCode;
    return S_OK;
}

HRESULT HttpResponse::SetStatusCode(int code)
{
    if (code < 0)
        return E_INVALIDARG;
    m_statusCode = code;
    return S_OK;
}

HRESULT HttpResponse::GetReasonPhrase(char* buffer, int size, int* pLength)
{
    return BufferCopy::CopyText(m_reasonPhrase, buffer, size, pLength);
}

HRESULT HttpResponse::SetReasonPhrase(const char* text)
{
    m_reasonPhrase = (text != nullptr) ? text : "";
    return S_OK;
}

HRESULT HttpResponse::GetContent(unsigned char* buffer, int size, int* pLength)
{
    return BufferCopy::CopyBytes(m_content, buffer, size, pLength);
}

HRESULT HttpResponse::SetContent(const unsigned char* data, int size)
{
    BufferCopy::Assign(m_content, data, size);
    return S_OK;
}

} // namespace appfw::net
