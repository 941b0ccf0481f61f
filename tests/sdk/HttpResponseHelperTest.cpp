/*
 * Checks how HttpResponseHelper turns an IHttpResponse's out-parameter getters into returned
 * values and exceptions. A stub response answers from one string, so reason phrase and content
 * hold the same bytes, and its call counter shows how often the helper asked. The tests cover
 * empty values, values that come back whole and fetches that fail.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "Http/HttpResponseHelper.h"
#include "appfw/StringBuffer.h"

using appfw::net::HttpResponseHelper;
using appfw::net::NetworkException;

namespace {

// A response whose reason phrase and body getters count their calls and can be made to fail.
class CountingResponse : public appfw::net::IHttpResponse
{
public:
    HRESULT QueryInterface(const GUID&, void**) override { return E_NOTIMPL; }
    // The stub lives on the test's stack, so the counts are constant and Release never deletes it.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetStatusCode(int*) override { return E_NOTIMPL; }
    HRESULT SetStatusCode(int) override { return E_NOTIMPL; }
    HRESULT GetReasonPhrase(char* buffer, int size, int* pLength) override
    {
        ++calls;
        // A call with a null buffer only asks for the size and succeeds even when fetchResult is
        // an error, so the failure hits the second call, which brings a buffer.
        if (buffer != nullptr && fetchResult != S_OK)
            return fetchResult;
        return appfw::CopyStringOut(text, buffer, size, pLength);
    }
    HRESULT SetReasonPhrase(const char*) override { return E_NOTIMPL; }
    HRESULT GetContent(unsigned char* buffer, int size, int* pLength) override
    {
        ++calls;
        if (buffer != nullptr && fetchResult != S_OK)
            return fetchResult;
        if (buffer == nullptr)
        {
            *pLength = static_cast<int>(text.size());
            return S_OK;
        }
        text.copy(reinterpret_cast<char*>(buffer), static_cast<size_t>(size));
        return S_OK;
    }
    HRESULT SetContent(const unsigned char*, int) override { return E_NOTIMPL; }
    HRESULT TakeContent(unsigned char** ppData, int* pLength) override
    {
        ++calls;
        // There is no size query here, so an error returns at once and leaves text and both
        // out-parameters as they were.
        if (fetchResult != S_OK)
            return fetchResult;
        *pLength = static_cast<int>(text.size());
        *ppData = static_cast<unsigned char*>(std::malloc(text.size() + 1));
        text.copy(reinterpret_cast<char*>(*ppData), text.size());
        text.clear();
        return S_OK;
    }
    HRESULT AdoptContent(unsigned char*, int) override { return E_NOTIMPL; }

    std::string text;
    HRESULT fetchResult = S_OK;
    int calls = 0;
};

TEST(HttpResponseHelperTest, EmptyValuesNeedOneCall)
{
    CountingResponse response;
    EXPECT_EQ("", HttpResponseHelper::GetReasonPhrase(&response));
    EXPECT_TRUE(HttpResponseHelper::GetContent(&response).empty());
    // Two getters make two calls, so each stops after the size query reported nothing to fetch.
    EXPECT_EQ(2, response.calls);
}

TEST(HttpResponseHelperTest, ValuesComeBackWithoutTerminator)
{
    CountingResponse response;
    response.text = "Not Found";
    const std::string phrase = HttpResponseHelper::GetReasonPhrase(&response);
    // Size 9 shows that no terminator is counted; a kept one would make it 10.
    EXPECT_EQ(9u, phrase.size());
    EXPECT_EQ("Not Found", phrase);
    const std::vector<unsigned char> content = HttpResponseHelper::GetContent(&response);
    EXPECT_EQ(std::string("Not Found"), std::string(content.begin(), content.end()));
    // Taken over, the bytes leave the response.
    const appfw::net::ContentBlock taken = HttpResponseHelper::TakeContent(&response);
    ASSERT_EQ(9u, taken.Size());
    EXPECT_EQ("Not Found", std::string(reinterpret_cast<const char*>(taken.Data()), taken.Size()));
    EXPECT_TRUE(response.text.empty());
}

TEST(HttpResponseHelperTest, FailingFetchThrowsItsCode)
{
    CountingResponse response;
    // The text must not be empty: for an empty value the getters make no second call and would not
    // reach the failure.
    response.text = "OK";
    response.fetchResult = E_OUTOFMEMORY;
    try
    {
        HttpResponseHelper::GetReasonPhrase(&response);
        FAIL() << "no exception";
    }
    catch (const NetworkException& failure)
    {
        EXPECT_EQ(E_OUTOFMEMORY, failure.GetCode());
        EXPECT_STREQ("Failed to get reason phrase.", failure.what());
    }
    // The unary plus turns each lambda into a plain function pointer, which gives both the one
    // type that the initializer list needs.
    for (const auto& read : {+[](CountingResponse& r) { HttpResponseHelper::GetContent(&r); },
                             +[](CountingResponse& r) { HttpResponseHelper::TakeContent(&r); }})
    {
        try
        {
            read(response);
            FAIL() << "no exception";
        }
        catch (const NetworkException& failure)
        {
            EXPECT_EQ(E_OUTOFMEMORY, failure.GetCode());
            EXPECT_STREQ("Failed to get content.", failure.what());
        }
    }
}

} // namespace
