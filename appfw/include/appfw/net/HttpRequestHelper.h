#pragma once

#include <string>
#include <vector>

#include "appfw/net/IHttpRequest.h"
#include "appfw/net/NetworkException.h"

namespace appfw::net {

// Reads a request's variable-length values into standard values.
class HttpRequestHelper
{
public:
    // The URL as stored (without the query parameters); throws NetworkException.
    static std::string GetURL(IHttpRequest* pRequest)
    {
        int length = 0;
        pRequest->GetURL(nullptr, 0, &length);
        if (length <= 0)
            return std::string();
        std::string url(static_cast<size_t>(length) + 1, '\0');
        const HRESULT hr = pRequest->GetURL(&url[0], length, nullptr);
        if (FAILED(hr))
            throw NetworkException("Failed to get URL.", hr);
        url.resize(static_cast<size_t>(length));
        return url;
    }

    // The body's bytes; throws NetworkException.
    static std::vector<unsigned char> GetContent(IHttpRequest* pRequest)
    {
        int length = 0;
        pRequest->GetContent(nullptr, 0, &length);
        if (length <= 0)
            return std::vector<unsigned char>();
        std::vector<unsigned char> content(static_cast<size_t>(length));
        const HRESULT hr = pRequest->GetContent(content.data(), length, nullptr);
        if (FAILED(hr))
            throw NetworkException("Failed to get content.", hr);
        return content;
    }
};

} // namespace appfw::net
