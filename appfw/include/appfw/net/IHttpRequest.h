/*
 * Declares the request that a caller fills before handing it to an IHttpClient. Query parameters,
 * headers and files are lists read by count and index, while the URL and body are copied into a
 * buffer the caller provides. The request type can be read but not set here, since it is given to
 * IHttpClient::CreateRequest.
 */
#pragma once

#include "appfw/IUnknown.h"
#include "appfw/net/HttpHeader.h"
#include "appfw/net/HttpRequestType.h"
#include "appfw/net/QueryParam.h"

namespace appfw::net {

inline constexpr GUID IID_IHttpRequest = {0xD39C9B19, 0xE649, 0x4E1D, {0x96, 0x28, 0xC5, 0xF2, 0x30, 0x84, 0xAC, 0xD3}};

// Request type, URL, query parameters, headers, body and the files of an upload.
// Query names and values are stored as given; the full URL percent-encodes them.
struct IHttpRequest : public IUnknown
{
    virtual HRESULT GetRequestType(HttpRequestType* pType) = 0;
    virtual HRESULT GetURL(char* buffer, int size, int* pLength) = 0;
    virtual HRESULT SetURL(const char* url) = 0;
    virtual HRESULT GetQueryParamCount(int* pCount) = 0;
    // The texts put into pParam belong to the request, so copy them before changing the parameter
    // list or releasing the request.
    virtual HRESULT GetQueryParam(int index, QueryParam* pParam) = 0;
    virtual HRESULT AddQueryParam(const char* name, const char* value) = 0;
    virtual HRESULT RemoveQueryParam(const char* name) = 0;
    virtual HRESULT RemoveAllQueryParams() = 0;
    virtual HRESULT GetHeaderCount(int* pCount) = 0;
    virtual HRESULT GetHeader(int index, HttpHeader* pHeader) = 0;
    virtual HRESULT AddHeader(const char* name, const char* value) = 0;
    virtual HRESULT RemoveHeader(const char* name) = 0;
    virtual HRESULT RemoveAllHeaders() = 0;
    virtual HRESULT GetContent(unsigned char* buffer, int size, int* pLength) = 0;
    virtual HRESULT SetContent(const unsigned char* data, int size) = 0;
    virtual HRESULT GetFileCount(int* pCount) = 0;
    virtual HRESULT GetFile(int index, const char** ppPath) = 0;
    virtual HRESULT AddFile(const char* path) = 0;
    virtual HRESULT RemoveAllFile() = 0;
};

} // namespace appfw::net
