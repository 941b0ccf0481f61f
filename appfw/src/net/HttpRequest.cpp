/*
 * Keeps the parts of one HTTP request in memory and assembles its final URL. Setters store copies
 * of what the caller passes; the indexed getters lend pointers to the stored strings, while the
 * member GetURL and GetContent copy into the caller's buffer. Query parameters and headers go
 * through the same AddPair and RemovePair and so follow the same rules. The static GetURL reads
 * through the interface instead of the members and works for any implementation. No method takes a
 * lock, so a request must not be changed while another thread uses it.
 */
#include "net/HttpRequest.h"

#include <algorithm>
#include <cstring>

#include "appfw/net/HttpRequestHelper.h"
#include "appfw/net/NetworkException.h"
#include "comptr.h"
#include "net/BufferCopy.h"
#include "util/PercentEncoding.h"

namespace appfw::net {

HttpRequest::HttpRequest(HttpRequestType type) : Unknown("HttpRequest", nullptr), m_type(type) {}

HRESULT HttpRequest::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IHttpRequest)
        return GetInterface(static_cast<IHttpRequest*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT HttpRequest::GetRequestType(HttpRequestType* pType)
{
    if (pType == nullptr)
        return E_POINTER;
    *pType = m_type;
    return S_OK;
}

HRESULT HttpRequest::GetURL(char* buffer, int size, int* pLength)
{
    return BufferCopy::CopyText(m_url, buffer, size, pLength);
}

HRESULT HttpRequest::SetURL(const char* url)
{
    if (url == nullptr)
        return E_POINTER;
    // An empty URL is refused like a null one, though with another code; either way the URL set
    // before stays in place.
    if (*url == '\0')
        return E_INVALIDARG;
    m_url = url;
    return S_OK;
}

HRESULT HttpRequest::GetQueryParamCount(int* pCount)
{
    if (pCount == nullptr)
        return E_POINTER;
    *pCount = static_cast<int>(m_queryParams.size());
    return S_OK;
}

HRESULT HttpRequest::GetQueryParam(int index, QueryParam* pParam)
{
    // The index is tested before the pointer, so a call with both wrong gets E_INVALIDARG; GetFile
    // tests them the other way round and answers E_POINTER.
    if (index < 0 || index >= static_cast<int>(m_queryParams.size()))
        return E_INVALIDARG;
    if (pParam == nullptr)
        return E_POINTER;
    // These point into the stored strings. Adding, replacing or removing a parameter can
    // invalidate them, as can the end of the request, so a caller that needs them longer must copy
    // them.
    pParam->name = m_queryParams[index].first.c_str();
    pParam->value = m_queryParams[index].second.c_str();
    return S_OK;
}

HRESULT HttpRequest::AddQueryParam(const char* name, const char* value)
{
    return AddPair(m_queryParams, name, value);
}

HRESULT HttpRequest::RemoveQueryParam(const char* name)
{
    return RemovePair(m_queryParams, name);
}

HRESULT HttpRequest::RemoveAllQueryParams()
{
    m_queryParams.clear();
    return S_OK;
}

HRESULT HttpRequest::GetHeaderCount(int* pCount)
{
    if (pCount == nullptr)
        return E_POINTER;
    *pCount = static_cast<int>(m_headers.size());
    return S_OK;
}

HRESULT HttpRequest::GetHeader(int index, HttpHeader* pHeader)
{
    if (index < 0 || index >= static_cast<int>(m_headers.size()))
        return E_INVALIDARG;
    if (pHeader == nullptr)
        return E_POINTER;
    // Lent in the same way as the strings of GetQueryParam, here until the headers change.
    pHeader->name = m_headers[index].first.c_str();
    pHeader->value = m_headers[index].second.c_str();
    return S_OK;
}

HRESULT HttpRequest::AddHeader(const char* name, const char* value)
{
    return AddPair(m_headers, name, value);
}

HRESULT HttpRequest::RemoveHeader(const char* name)
{
    return RemovePair(m_headers, name);
}

HRESULT HttpRequest::RemoveAllHeaders()
{
    m_headers.clear();
    return S_OK;
}

HRESULT HttpRequest::GetContent(unsigned char* buffer, int size, int* pLength)
{
    return BufferCopy::CopyBytes(m_content, buffer, size, pLength);
}

HRESULT HttpRequest::SetContent(const unsigned char* data, int size)
{
    // Null data or a size of 0 or less is a valid way to drop the content, hence no error for it.
    BufferCopy::Assign(m_content, data, size);
    return S_OK;
}

HRESULT HttpRequest::GetFileCount(int* pCount)
{
    if (pCount == nullptr)
        return E_POINTER;
    *pCount = static_cast<int>(m_files.size());
    return S_OK;
}

HRESULT HttpRequest::GetFile(int index, const char** ppPath)
{
    if (ppPath == nullptr)
        return E_POINTER;
    if (index < 0 || index >= static_cast<int>(m_files.size()))
        return E_INVALIDARG;
    *ppPath = m_files[index].c_str();
    return S_OK;
}

HRESULT HttpRequest::AddFile(const char* path)
{
    if (path == nullptr)
        return E_POINTER;
    // The path is stored as given: it is not looked up on disk, and adding it twice lists it
    // twice.
    m_files.emplace_back(path);
    return S_OK;
}

HRESULT HttpRequest::RemoveAllFile()
{
    m_files.clear();
    return S_OK;
}

std::string HttpRequest::GetURL(IHttpRequest* pRequest)
{
    // Holds a reference of its own, so the request stays alive during the calls below.
    ComPtr<IHttpRequest> request(pRequest);
    std::string url = HttpRequestHelper::GetURL(request.Get());
    if (url.empty())
        throw NetworkException("URL is empty.", E_INVALIDARG);

    int count = 0;
    const HRESULT hr = request->GetQueryParamCount(&count);
    if (FAILED(hr))
        throw NetworkException("Failed to get query parameter count.", hr);
    // Turns into "&" only after a parameter has been written. With a=1 and b=2 the URL gains
    // "?a=1&b=2"; if the first parameter cannot be read, the second still starts with "?".
    const char* separator = "?";
    for (int i = 0; i < count; ++i)
    {
        QueryParam param = {};
        // A parameter that cannot be read is left out rather than failing the whole URL, whereas a
        // failing count throws.
        if (FAILED(request->GetQueryParam(i, &param)))
            continue;
        url += separator;
        separator = "&";
        // Encoding each part by itself keeps a "&" or "=" inside a name or value from being taken
        // for a separator.
        url += util::PercentEncoding::Encode(param.name);
        url += "=";
        url += util::PercentEncoding::Encode(param.value);
    }
    return url;
}

HRESULT HttpRequest::AddPair(PairList& list, const char* name, const char* value)
{
    if (name == nullptr || value == nullptr)
        return E_POINTER;
    // An empty value is refused too, so an entry cannot be blanked this way; it has to be removed.
    if (*name == '\0' || *value == '\0')
        return E_INVALIDARG;
    for (auto& pair : list)
    {
        if (pair.first == name)
        {
            // Replacing in place keeps names unique and the entry's position: adding a=1, b=2 and
            // a=3 leaves a=3, b=2.
            pair.second = value;
            return S_OK;
        }
    }
    list.emplace_back(name, value);
    return S_OK;
}

HRESULT HttpRequest::RemovePair(PairList& list, const char* name)
{
    if (name == nullptr)
        return E_POINTER;
    if (*name == '\0')
        return E_INVALIDARG;
    // remove_if moves the entries to keep to the front and returns their new end. If that is still
    // the list's end, nothing matched and the answer is S_FALSE, which FAILED does not treat as an
    // error.
    const auto end = std::remove_if(list.begin(), list.end(), [name](const auto& pair) { return pair.first == name; });
    if (end == list.end())
        return S_FALSE;
    list.erase(end, list.end());
    return S_OK;
}


} // namespace appfw::net
