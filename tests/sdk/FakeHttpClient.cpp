/*
 * Stands in for the network in tests: requests are recorded and answered from values held in
 * memory. CreateRequest makes a FakeRequest that the code under test fills in; SendRequest copies
 * its state into the record and builds a FakeResponse from the values last given to Reply. Both
 * objects keep their data in plain strings and pairs and share the helpers below for adding,
 * removing and copying out.
 */
#include "FakeHttpClient.h"

#include <algorithm>
#include <cstdlib>

#include "appfw/StringBuffer.h"
#include "comptr.h"

using namespace appfw::net;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Sets a value by name. A known name keeps its place and only its value changes: adding a=1, b=2,
// a=3 leaves a=3, b=2. Names are compared with case, for headers too. Null and empty arguments are
// refused with different codes, and the list stays as it was.
HRESULT AddPair(Pairs& pairs, const char* name, const char* value)
{
    if (name == nullptr || value == nullptr)
        return E_POINTER;
    if (*name == '\0' || *value == '\0')
        return E_INVALIDARG;
    for (auto& pair : pairs)
    {
        if (pair.first == name)
        {
            pair.second = value;
            return S_OK;
        }
    }
    pairs.emplace_back(name, value);
    return S_OK;
}

HRESULT RemovePair(Pairs& pairs, const char* name)
{
    if (name == nullptr)
        return E_POINTER;
    // remove_if moves the pairs to keep to the front and returns the new end. The comparison with
    // end() must come before the erase, which invalidates that iterator.
    const auto end = std::remove_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == name; });
    const bool removed = end != pairs.end();
    pairs.erase(end, pairs.end());
    // S_FALSE is still a success code, so a caller testing with SUCCEEDED doesn't see a missing
    // name as an error.
    return removed ? S_OK : S_FALSE;
}

// Serves two kinds of call: with a null buffer it only reports the length, otherwise it copies. A
// buffer that is too small, say 4 for 5 bytes, gets nothing, and pLength is not written. No
// terminator is added, as the content may be binary.
HRESULT CopyBytesOut(const std::string& bytes, unsigned char* buffer, int size, int* pLength)
{
    if (buffer == nullptr)
    {
        if (pLength == nullptr)
            return E_POINTER;
        *pLength = static_cast<int>(bytes.size());
        return S_OK;
    }
    if (size < static_cast<int>(bytes.size()))
        return E_OUTOFMEMORY;
    std::copy(bytes.begin(), bytes.end(), buffer);
    if (pLength != nullptr)
        *pLength = static_cast<int>(bytes.size());
    return S_OK;
}

// A request kept wholly in memory. Its setters check their input, so a test also notices when the
// service passes a null or empty URL, name or value.
class FakeRequest : public Unknown, public IHttpRequest
{
public:
    explicit FakeRequest(HttpRequestType type) : Unknown("FakeRequest", nullptr), m_type(type) {}

    DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override
    {
        if (iid == IID_IHttpRequest)
            return GetInterface(static_cast<IHttpRequest*>(this), ppOut);
        return Unknown::NonDelegatingQueryInterface(iid, ppOut);
    }

    HRESULT GetRequestType(HttpRequestType* pType) override
    {
        *pType = m_type;
        return S_OK;
    }
    HRESULT GetURL(char* buffer, int size, int* pLength) override
    {
        return appfw::CopyStringOut(m_url, buffer, size, pLength);
    }
    HRESULT SetURL(const char* url) override
    {
        if (url == nullptr)
            return E_POINTER;
        if (*url == '\0')
            return E_INVALIDARG;
        m_url = url;
        return S_OK;
    }
    HRESULT GetQueryParamCount(int* pCount) override
    {
        *pCount = static_cast<int>(m_params.size());
        return S_OK;
    }
    // The pointers handed out lead into the stored strings, so they hold only until the parameters
    // change or the request goes away. GetHeader works the same way.
    HRESULT GetQueryParam(int index, QueryParam* pParam) override
    {
        if (index < 0 || index >= static_cast<int>(m_params.size()))
            return E_INVALIDARG;
        *pParam = {m_params[index].first.c_str(), m_params[index].second.c_str()};
        return S_OK;
    }
    HRESULT AddQueryParam(const char* name, const char* value) override { return AddPair(m_params, name, value); }
    HRESULT RemoveQueryParam(const char* name) override { return RemovePair(m_params, name); }
    HRESULT RemoveAllQueryParams() override
    {
        m_params.clear();
        return S_OK;
    }
    HRESULT GetHeaderCount(int* pCount) override
    {
        *pCount = static_cast<int>(m_headers.size());
        return S_OK;
    }
    HRESULT GetHeader(int index, HttpHeader* pHeader) override
    {
        if (index < 0 || index >= static_cast<int>(m_headers.size()))
            return E_INVALIDARG;
        *pHeader = {m_headers[index].first.c_str(), m_headers[index].second.c_str()};
        return S_OK;
    }
    HRESULT AddHeader(const char* name, const char* value) override { return AddPair(m_headers, name, value); }
    HRESULT RemoveHeader(const char* name) override { return RemovePair(m_headers, name); }
    HRESULT RemoveAllHeaders() override
    {
        m_headers.clear();
        return S_OK;
    }
    HRESULT GetContent(unsigned char* buffer, int size, int* pLength) override
    {
        return CopyBytesOut(m_body, buffer, size, pLength);
    }
    HRESULT SetContent(const unsigned char* data, int size) override
    {
        // Null data or a size that is not positive empties the body. The size is used, not a
        // terminator, so zero bytes inside the content are kept.
        m_body = data != nullptr && size > 0 ? std::string(reinterpret_cast<const char*>(data), size) : "";
        return S_OK;
    }
    // Files are not supported: the count stays 0 and AddFile refuses, while RemoveAllFile succeeds
    // because there is nothing to remove.
    HRESULT GetFileCount(int* pCount) override
    {
        *pCount = 0;
        return S_OK;
    }
    HRESULT GetFile(int, const char**) override { return E_INVALIDARG; }
    HRESULT AddFile(const char*) override { return E_NOTIMPL; }
    HRESULT RemoveAllFile() override { return S_OK; }

    // Returns copies, so the record outlives the request and later changes to the request don't
    // show in it. The values must stand in the order of SentRequest's members, since they are
    // assigned by position.
    FakeHttpClient::SentRequest Record(int timeout) const
    {
        return {m_type, m_url, m_params, m_headers, m_body, timeout};
    }

private:
    HttpRequestType m_type;
    std::string m_url;
    Pairs m_params;
    Pairs m_headers;
    std::string m_body;
};

// The reply as the service sees it. It starts with status 0 and no content; SendRequest fills it
// through the same setters that the interface offers.
class FakeResponse : public Unknown, public IHttpResponse
{
public:
    FakeResponse() : Unknown("FakeResponse", nullptr) {}

    DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override
    {
        if (iid == IID_IHttpResponse)
            return GetInterface(static_cast<IHttpResponse*>(this), ppOut);
        return Unknown::NonDelegatingQueryInterface(iid, ppOut);
    }

    HRESULT GetStatusCode(int* pCode) override
    {
        *pCode = m_status;
        return S_OK;
    }
    HRESULT SetStatusCode(int code) override
    {
        m_status = code;
        return S_OK;
    }
    HRESULT GetReasonPhrase(char* buffer, int size, int* pLength) override
    {
        return appfw::CopyStringOut(m_reason, buffer, size, pLength);
    }
    HRESULT SetReasonPhrase(const char* text) override
    {
        m_reason = text != nullptr ? text : "";
        return S_OK;
    }
    HRESULT GetContent(unsigned char* buffer, int size, int* pLength) override
    {
        return CopyBytesOut(m_body, buffer, size, pLength);
    }
    HRESULT SetContent(const unsigned char* data, int size) override
    {
        m_body = data != nullptr && size > 0 ? std::string(reinterpret_cast<const char*>(data), size) : "";
        return S_OK;
    }
    // Moves the content out: the caller gets a malloc block to release with free, and the response
    // is empty afterwards, so a second call yields null and length 0. An empty body gives null
    // from the start.
    HRESULT TakeContent(unsigned char** ppData, int* pLength) override
    {
        *pLength = static_cast<int>(m_body.size());
        *ppData = m_body.empty() ? nullptr : static_cast<unsigned char*>(std::malloc(m_body.size()));
        if (*ppData != nullptr)
            m_body.copy(reinterpret_cast<char*>(*ppData), m_body.size());
        m_body.clear();
        return S_OK;
    }
    // Takes over a block that must come from malloc. The bytes are copied and the block is freed
    // here, so the caller must not use or free it again.
    HRESULT AdoptContent(unsigned char* pData, int length) override
    {
        SetContent(pData, length);
        std::free(pData);
        return S_OK;
    }

private:
    int m_status = 0;
    std::string m_reason;
    std::string m_body;
};

} // namespace

FakeHttpClient::FakeHttpClient() : Unknown("FakeHttpClient", nullptr) {}

HRESULT FakeHttpClient::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IHttpClient)
        return GetInterface(static_cast<IHttpClient*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

// The values serve every later send until the next call; they are not a queue. The record of sent
// requests is left alone.
void FakeHttpClient::Reply(int statusCode, const std::string& reason, const std::string& body, HRESULT sendResult)
{
    m_statusCode = statusCode;
    m_reason = reason;
    m_body = body;
    m_sendResult = sendResult;
}

HRESULT FakeHttpClient::CreateRequest(HttpRequestType type, IHttpRequest** ppRequest)
{
    auto* pRequest = new FakeRequest(type);
    return pRequest->NonDelegatingQueryInterface(IID_IHttpRequest, reinterpret_cast<void**>(ppRequest));
}

HRESULT FakeHttpClient::SendRequest(IHttpRequest* pRequest, IHttpResponse** ppResponse, int timeout)
{
    // The cast requires a request made by this client's CreateRequest; another implementation of
    // IHttpRequest would be undefined behaviour here. Recording comes first, so sends that are set
    // to fail are listed too.
    m_sent.push_back(static_cast<FakeRequest*>(pRequest)->Record(timeout));
    auto* pResponse = new FakeResponse();
    pResponse->SetStatusCode(m_statusCode);
    pResponse->SetReasonPhrase(m_reason.c_str());
    pResponse->SetContent(reinterpret_cast<const unsigned char*>(m_body.data()), static_cast<int>(m_body.size()));
    // The response is handed out whatever m_sendResult says, which lets a test combine a failing
    // send with a status code.
    pResponse->NonDelegatingQueryInterface(IID_IHttpResponse, reinterpret_cast<void**>(ppResponse));
    return m_sendResult;
}
