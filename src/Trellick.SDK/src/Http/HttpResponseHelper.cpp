/*
 * Reads the variable-length parts of a response. The reason phrase and the copied body take two
 * calls, one for the length and one for the bytes, while TakeContent needs a single call because
 * the buffer itself changes hands.
 */
#include "Http/HttpResponseHelper.h"

namespace appfw::net {

std::string HttpResponseHelper::GetReasonPhrase(IHttpResponse* pIResponse)
{
    int length = 0;
    // The result is not checked here: a length still at 0 simply gives an empty phrase.
    pIResponse->GetReasonPhrase(nullptr, 0, &length);
    if (length <= 0)
        return std::string();
    // The getter writes the terminator behind the text.
    std::string phrase(static_cast<size_t>(length) + 1, '\0');
    const HRESULT hr = pIResponse->GetReasonPhrase(&phrase[0], length, nullptr);
    if (FAILED(hr))
        throw NetworkException("Failed to get reason phrase.", hr);
    phrase.resize(static_cast<size_t>(length));
    return phrase;
}

std::vector<unsigned char> HttpResponseHelper::GetContent(IHttpResponse* pIResponse)
{
    int length = 0;
    pIResponse->GetContent(nullptr, 0, &length);
    if (length < 1)
        return std::vector<unsigned char>();
    std::vector<unsigned char> content(static_cast<size_t>(length), 0);
    const HRESULT hr = pIResponse->GetContent(content.data(), length, nullptr);
    if (FAILED(hr))
        throw NetworkException("Failed to get content.", hr);
    return content;
}

ContentBlock HttpResponseHelper::TakeContent(IHttpResponse* pIResponse)
{
    unsigned char* pData = nullptr;
    int length = 0;
    const HRESULT hr = pIResponse->TakeContent(&pData, &length);
    // The block is built before the result check, so a buffer handed out by a failing call is
    // already in its hands when the throw happens.
    ContentBlock content(pData, length > 0 ? static_cast<size_t>(length) : 0);
    if (FAILED(hr))
        throw NetworkException("Failed to get content.", hr);
    return content;
}

} // namespace appfw::net
