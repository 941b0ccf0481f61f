/*
 * Declares the response object that HttpClient creates for each transfer, the transport fills and
 * the caller then reads.
 */
#pragma once

#include <string>

#include "appfw/Unknown.h"
#include "appfw/net/ContentBlock.h"
#include "appfw/net/IHttpResponse.h"

namespace appfw::net {

class HttpResponse : public Unknown, public IHttpResponse
{
public:
    HttpResponse();

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT GetStatusCode(int* pCode) override;
    HRESULT SetStatusCode(int code) override;
    HRESULT GetReasonPhrase(char* buffer, int size, int* pLength) override;
    HRESULT SetReasonPhrase(const char* text) override;
    HRESULT GetContent(unsigned char* buffer, int size, int* pLength) override;
    HRESULT SetContent(const unsigned char* data, int size) override;
    HRESULT TakeContent(unsigned char** ppData, int* pLength) override;
    HRESULT AdoptContent(unsigned char* pData, int length) override;

private:
    // Stays 0 until a status is set; SetStatusCode refuses negative values only.
    int m_statusCode = 0;
    std::string m_reasonPhrase;
    // Owns the body; assigning a new block is how SetContent and AdoptContent replace the old one.
    ContentBlock m_content;
};

} // namespace appfw::net
