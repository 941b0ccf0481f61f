#pragma once

#include <string>
#include <vector>

#include "appfw/net/ContentBlock.h"
#include "appfw/net/IHttpResponse.h"
#include "appfw/net/NetworkException.h"

namespace appfw::net {

// Reads a response's variable-length values into standard values.
class HttpResponseHelper
{
public:
    // The reason phrase; throws NetworkException "Failed to get reason phrase.".
    static std::string GetReasonPhrase(IHttpResponse* pIResponse);
    // The body's bytes; throws NetworkException "Failed to get content.".
    static std::vector<unsigned char> GetContent(IHttpResponse* pIResponse);
    // The body's bytes taken over from the response, which is left without
    // them (no copy: a large page is not held twice); throws NetworkException
    // "Failed to get content.".
    static ContentBlock TakeContent(IHttpResponse* pIResponse);
};

} // namespace appfw::net
