/*
 * Declares the in-memory request that HttpClient::CreateRequest hands out. A caller fills it
 * through the setters, and a transport reads it back through the same interface, taking the
 * finished URL from the static GetURL.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "appfw/Unknown.h"
#include "appfw/net/IHttpRequest.h"

namespace appfw::net {

// The type is fixed at construction; everything else starts empty and can be changed at any time.
// Lifetime is governed by the reference count.
class HttpRequest : public Unknown, public IHttpRequest
{
public:
    explicit HttpRequest(HttpRequestType type);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT GetRequestType(HttpRequestType* pType) override;
    HRESULT GetURL(char* buffer, int size, int* pLength) override;
    HRESULT SetURL(const char* url) override;
    HRESULT GetQueryParamCount(int* pCount) override;
    HRESULT GetQueryParam(int index, QueryParam* pParam) override;
    HRESULT AddQueryParam(const char* name, const char* value) override;
    HRESULT RemoveQueryParam(const char* name) override;
    HRESULT RemoveAllQueryParams() override;
    HRESULT GetHeaderCount(int* pCount) override;
    HRESULT GetHeader(int index, HttpHeader* pHeader) override;
    HRESULT AddHeader(const char* name, const char* value) override;
    HRESULT RemoveHeader(const char* name) override;
    HRESULT RemoveAllHeaders() override;
    HRESULT GetContent(unsigned char* buffer, int size, int* pLength) override;
    HRESULT SetContent(const unsigned char* data, int size) override;
    HRESULT GetFileCount(int* pCount) override;
    HRESULT GetFile(int index, const char** ppPath) override;
    HRESULT AddFile(const char* path) override;
    HRESULT RemoveAllFile() override;

    // The full request URL: the URL followed by "?" and the query parameters as
    // name=value joined by "&", names and values percent-encoded (unreserved
    // characters stay as they are). Throws NetworkException.
    static std::string GetURL(IHttpRequest* pRequest);

private:
    // A vector rather than a map, because entries are read by index and keep the order in which
    // they were first added.
    typedef std::vector<std::pair<std::string, std::string>> PairList;

    // Adds a pair or overwrites the value of an existing name, with S_OK for both.
    static HRESULT AddPair(PairList& list, const char* name, const char* value);
    // Answers S_FALSE if the name is not in the list.
    static HRESULT RemovePair(PairList& list, const char* name);

    HttpRequestType m_type;
    std::string m_url;
    // Raw bytes that may contain zeros, so the length comes from the vector and not from a
    // terminator.
    std::vector<unsigned char> m_content;
    PairList m_queryParams;
    PairList m_headers;
    // Paths only; the files' contents are not loaded here.
    std::vector<std::string> m_files;
};

} // namespace appfw::net
