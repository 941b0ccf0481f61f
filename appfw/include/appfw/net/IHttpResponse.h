#pragma once

#include "appfw/IUnknown.h"

namespace appfw::net {

inline constexpr GUID IID_IHttpResponse = {0xCC9F40FD, 0x3BA2, 0x4ADB, {0xB9, 0x06, 0xF6, 0x61, 0x71, 0x3B, 0x5C, 0x59}};

// Status code, reason phrase and content of an answer. A response has no headers.
struct IHttpResponse : public IUnknown
{
    virtual HRESULT GetStatusCode(int* pCode) = 0;
    virtual HRESULT SetStatusCode(int code) = 0;
    virtual HRESULT GetReasonPhrase(char* buffer, int size, int* pLength) = 0;
    virtual HRESULT SetReasonPhrase(const char* text) = 0;
    virtual HRESULT GetContent(unsigned char* buffer, int size, int* pLength) = 0;
    virtual HRESULT SetContent(const unsigned char* data, int size) = 0;
    // Hands the body over without a copy: *ppData receives a block of *pLength
    // bytes allocated with std::malloc that the caller now owns and frees with
    // std::free (nullptr and 0 for an empty body). The response is left
    // without content.
    virtual HRESULT TakeContent(unsigned char** ppData, int* pLength) = 0;
    // Takes over a body of length bytes allocated with std::malloc, which the
    // response now owns and frees; nullptr or a length of 0 or less empties
    // the content (and a block given with a length of 0 or less is freed).
    virtual HRESULT AdoptContent(unsigned char* pData, int length) = 0;
};

} // namespace appfw::net
