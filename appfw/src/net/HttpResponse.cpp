/*
 * Stores the status, reason phrase and body of a response. The body can be copied in and out with
 * SetContent and GetContent, or moved without a copy by AdoptContent and TakeContent, which pass
 * ownership of the memory along. Nothing here locks, so filling and reading must not overlap.
 */
#include "net/HttpResponse.h"

#include <cstdlib>
#include <cstring>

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
    return BufferCopy::CopyBytes(m_content.Data(), m_content.Size(), buffer, size, pLength);
}

HRESULT HttpResponse::SetContent(const unsigned char* data, int size)
{
    if (data == nullptr || size <= 0)
    {
        m_content = ContentBlock();
        return S_OK;
    }
    auto* pCopy = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
    // The old body is still in place here, so a failed allocation leaves the response as it was.
    if (pCopy == nullptr)
        return E_OUTOFMEMORY;
    std::memcpy(pCopy, data, static_cast<size_t>(size));
    m_content = ContentBlock(pCopy, static_cast<size_t>(size));
    return S_OK;
}

HRESULT HttpResponse::TakeContent(unsigned char** ppData, int* pLength)
{
    // Both pointers are required, and tested before the body is released: the caller becomes the
    // owner of the memory and needs its length.
    if (ppData == nullptr || pLength == nullptr)
        return E_POINTER;
    *pLength = static_cast<int>(m_content.Size());
    *ppData = m_content.Release();
    return S_OK;
}

HRESULT HttpResponse::AdoptContent(unsigned char* pData, int length)
{
    if (pData == nullptr || length <= 0)
    {
        // Ownership passes with the call even if there is nothing to keep, so the memory must come
        // from malloc and the caller must not free it. Freeing null does nothing.
        std::free(pData);
        m_content = ContentBlock();
        return S_OK;
    }
    m_content = ContentBlock(pData, static_cast<size_t>(length));
    return S_OK;
}

} // namespace appfw::net
