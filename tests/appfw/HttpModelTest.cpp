/*
 * Checks the request, response, credential, proxy and client objects through their HRESULT
 * interfaces, with no server taking part. Each test builds its own objects, so the tests share no
 * state and can run in any order. What they pin down is what callers depend on: which error wins
 * when several arguments are wrong, how text and bytes are copied into a caller's buffer, who owns
 * a block of memory, and how a query is encoded into a URL. Expected lengths and encodings are
 * written out as literals, so a change in the classes shows up as a plain mismatch.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "appfw/net/HttpRequestHelper.h"
#include "appfw/net/NetworkException.h"
#include "comptr.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"
#include "net/NetworkCredential.h"
#include "net/NetworkProxySettings.h"
#include "net/QtHttpClient.h"

using namespace appfw::net;

namespace {

// Hands the object out as IHttpRequest, so the tests see only what the interface offers. No URL is
// set here, and the check for an empty URL below relies on that.
ComPtr<IHttpRequest> NewRequest(HttpRequestType type = HttpRequestType::GET)
{
    return ComPtr<IHttpRequest>(new HttpRequest(type));
}

// Goes through the static GetURL, which builds the base URL plus the encoded query and throws
// NetworkException for an empty URL. The member GetURL used further down reports through an
// HRESULT instead.
std::string FullUrl(IHttpRequest* pRequest)
{
    return HttpRequest::GetURL(pRequest);
}

TEST(HttpRequestTest, ParametersAndHeadersKeepOneEntryPerNameInOrder)
{
    ComPtr<IHttpRequest> request = NewRequest();
    ASSERT_EQ(S_OK, request->AddQueryParam("page", "1"));
    ASSERT_EQ(S_OK, request->AddQueryParam("user", "u1"));
    // Adding a name again replaces its value in place: page=1, user=u1, page=2 leaves two entries,
    // with page still at index 0 and now holding 2.
    ASSERT_EQ(S_OK, request->AddQueryParam("page", "2"));
    int count = 0;
    ASSERT_EQ(S_OK, request->GetQueryParamCount(&count));
    ASSERT_EQ(2, count);
    QueryParam param = {};
    ASSERT_EQ(S_OK, request->GetQueryParam(0, &param));
    EXPECT_STREQ("page", param.name);
    EXPECT_STREQ("2", param.value);

    // With two entries, index 2 is the first one out of range. The pointer is null as well, so the
    // code returned tells which check runs first.
    EXPECT_EQ(E_INVALIDARG, request->GetQueryParam(2, nullptr)) << "the index is checked first";
    EXPECT_EQ(E_POINTER, request->GetQueryParam(0, nullptr));
    // A null string and an empty one are told apart: null gives E_POINTER, empty gives
    // E_INVALIDARG.
    EXPECT_EQ(E_POINTER, request->AddQueryParam(nullptr, "x"));
    EXPECT_EQ(E_INVALIDARG, request->AddQueryParam("x", ""));

    ASSERT_EQ(S_OK, request->AddHeader("Range", "bytes=0-"));
    ASSERT_EQ(S_OK, request->AddHeader("ignoreTraffic", "true"));
    // S_FALSE is a success code, so a caller that only tests for failure won't notice that nothing
    // was removed.
    EXPECT_EQ(S_FALSE, request->RemoveHeader("range")) << "names compare case-sensitively";
    EXPECT_EQ(E_INVALIDARG, request->RemoveHeader(""));
    EXPECT_EQ(E_POINTER, request->RemoveHeader(nullptr));
    EXPECT_EQ(S_OK, request->RemoveHeader("Range"));
    HttpHeader header = {};
    // With Range gone, the later header moves down from index 1 to index 0.
    ASSERT_EQ(S_OK, request->GetHeader(0, &header));
    EXPECT_STREQ("ignoreTraffic", header.name);
    ASSERT_EQ(S_OK, request->RemoveAllHeaders());
    ASSERT_EQ(S_OK, request->GetHeaderCount(&count));
    EXPECT_EQ(0, count);
}

TEST(HttpRequestTest, FilesAreKeptAsGiven)
{
    ComPtr<IHttpRequest> request = NewRequest(HttpRequestType::POST);
    const char* path = nullptr;
    // The list is empty, so index 5 is wrong too. E_POINTER shows the reverse of the order that
    // GetQueryParam uses.
    EXPECT_EQ(E_POINTER, request->GetFile(5, nullptr)) << "the out pointer is checked first";
    EXPECT_EQ(E_INVALIDARG, request->GetFile(0, &path));
    EXPECT_EQ(E_POINTER, request->AddFile(nullptr));
    // Files aren't merged the way parameters are: the same path twice and an empty path all count,
    // which makes three entries.
    ASSERT_EQ(S_OK, request->AddFile("/a/clip.mov"));
    ASSERT_EQ(S_OK, request->AddFile("/a/clip.mov"));
    ASSERT_EQ(S_OK, request->AddFile(""));
    int count = 0;
    ASSERT_EQ(S_OK, request->GetFileCount(&count));
    EXPECT_EQ(3, count);
    ASSERT_EQ(S_OK, request->GetFile(1, &path));
    EXPECT_STREQ("/a/clip.mov", path);
    ASSERT_EQ(S_OK, request->RemoveAllFile());
    ASSERT_EQ(S_OK, request->GetFileCount(&count));
    EXPECT_EQ(0, count);
}

// Getters zero the caller's buffer, copy the text and its terminator, and refuse
// a buffer that is too small without touching it.
TEST(HttpRequestTest, GettersFollowTheBufferConvention)
{
    ComPtr<IHttpRequest> request = NewRequest();
    EXPECT_EQ(E_POINTER, request->SetURL(nullptr));
    EXPECT_EQ(E_INVALIDARG, request->SetURL(""));
    ASSERT_EQ(S_OK, request->SetURL("http://h/x"));

    int length = -1;
    // A null buffer of size 0 only asks for the length, which is 10 for this URL because the
    // terminator isn't counted.
    ASSERT_EQ(S_OK, request->GetURL(nullptr, 0, &length));
    EXPECT_EQ(10, length);
    char buffer[16];
    std::memset(buffer, 'Z', sizeof(buffer));
    EXPECT_EQ(E_OUTOFMEMORY, request->GetURL(buffer, 9, &length));
    EXPECT_EQ('Z', buffer[0]);
    // The size given doesn't count the terminator either: size 10 is enough for 10 characters, and
    // the terminator lands in buffer[10]. A caller therefore needs one byte more than the size it
    // passes.
    ASSERT_EQ(S_OK, request->GetURL(buffer, 10, &length));
    EXPECT_STREQ("http://h/x", buffer);
    std::memset(buffer, 'Z', sizeof(buffer));
    // Size 14 gives 10 characters and four zeros, and buffer[14] keeps its Z because clearing
    // stops at the given size. The length pointer may be null.
    ASSERT_EQ(S_OK, request->GetURL(buffer, 14, nullptr));
    EXPECT_EQ(0, std::memcmp("http://h/x\0\0\0\0", buffer, 14));
    EXPECT_EQ('Z', buffer[14]);

    const unsigned char hundred[100] = {7};
    ASSERT_EQ(S_OK, request->SetContent(hundred, 100));
    const unsigned char forty[40] = {9};
    // The second call replaces the content as a whole: 40 bytes remain, not 100 with the first 40
    // overwritten.
    ASSERT_EQ(S_OK, request->SetContent(forty, 40));
    EXPECT_EQ(40u, HttpRequestHelper::GetContent(request.Get()).size());
    unsigned char bytes[50];
    std::memset(bytes, 0xEE, sizeof(bytes));
    EXPECT_EQ(E_OUTOFMEMORY, request->GetContent(bytes, 39, &length));
    // Of the 45 bytes offered, 0 to 39 get the content, 40 to 44 become zero, and byte 45 stays as
    // it was.
    ASSERT_EQ(S_OK, request->GetContent(bytes, 45, &length));
    EXPECT_EQ(40, length);
    EXPECT_EQ(9, bytes[0]);
    EXPECT_EQ(0, bytes[44]);
    EXPECT_EQ(0xEE, bytes[45]);
    // Null data with a size, and data with size 0, both succeed and clear the content.
    ASSERT_EQ(S_OK, request->SetContent(nullptr, 10));
    EXPECT_TRUE(HttpRequestHelper::GetContent(request.Get()).empty());
    ASSERT_EQ(S_OK, request->SetContent(forty, 0));
    EXPECT_TRUE(HttpRequestHelper::GetContent(request.Get()).empty());
}

TEST(HttpRequestTest, FullUrlEncodesQueryNamesAndValues)
{
    // Letters, digits and - _ . ~ stay as they are, and other bytes become % and two uppercase hex
    // digits. Encoding works byte by byte, so the two UTF-8 bytes of an accented letter give
    // %C3%A9, and a blank gives %20 rather than a plus sign. Names are encoded like values, or an
    // & in a name would split the parameter.
    struct Case
    {
        const char* name;
        const char* value;
        const char* query;
    } cases[] = {
        {"page", "2", "page=2"},
        {"sort-by_x.y~", "AZaz09", "sort-by_x.y~=AZaz09"},
        {"filter", "a&b=c", "filter=a%26b%3Dc"},
        {"q", "x#frag", "q=x%23frag"},
        {"date", "2024-01-02T03:04:05+09:00", "date=2024-01-02T03%3A04%3A05%2B09%3A00"},
        {"name", "caf\xC3\xA9 bar", "name=caf%C3%A9%20bar"},
        {"a&b", "1", "a%26b=1"},
    };
    for (const Case& c : cases)
    {
        ComPtr<IHttpRequest> request = NewRequest();
        request->SetURL("http://host/rest/shots/atom");
        request->AddQueryParam(c.name, c.value);
        EXPECT_EQ(std::string("http://host/rest/shots/atom?") + c.query, FullUrl(request.Get())) << c.value;
    }

    ComPtr<IHttpRequest> request = NewRequest();
    request->SetURL("http://host/x");
    // Without parameters no question mark is added.
    EXPECT_EQ("http://host/x", FullUrl(request.Get()));
    request->AddQueryParam("a", "1");
    request->AddQueryParam("b", "2");
    EXPECT_EQ("http://host/x?a=1&b=2", FullUrl(request.Get()));

    try
    {
        // The temporary ComPtr lives until the end of this full expression, so the raw pointer
        // stays valid during the call.
        FullUrl(NewRequest().Get());
        FAIL() << "an empty URL must throw";
    }
    catch (const NetworkException& e)
    {
        EXPECT_STREQ("URL is empty.", e.what());
        EXPECT_EQ(E_INVALIDARG, e.GetCode());
    }
}

TEST(HttpResponseTest, StatusReasonAndContent)
{
    ComPtr<IHttpResponse> response(new HttpResponse());
    // Starting from -1 proves that the getter really writes the 0 of a fresh response.
    int status = -1;
    ASSERT_EQ(S_OK, response->GetStatusCode(&status));
    EXPECT_EQ(0, status);
    EXPECT_EQ(E_POINTER, response->GetStatusCode(nullptr));
    EXPECT_EQ(E_INVALIDARG, response->SetStatusCode(-1));
    ASSERT_EQ(S_OK, response->SetStatusCode(404));
    ASSERT_EQ(S_OK, response->SetReasonPhrase("Not Found"));
    int length = 0;
    ASSERT_EQ(S_OK, response->GetReasonPhrase(nullptr, 0, &length));
    EXPECT_EQ(9, length);
    // A null reason clears the text and succeeds, whereas SetURL on a request refuses null.
    ASSERT_EQ(S_OK, response->SetReasonPhrase(nullptr));
    ASSERT_EQ(S_OK, response->GetReasonPhrase(nullptr, 0, &length));
    EXPECT_EQ(0, length);
}

// A body is handed in and out as one block without a copy: the block taken is
// the one adopted, and the response is left without content.
TEST(HttpResponseTest, ContentIsAdoptedAndTakenOverWithoutACopy)
{
    ComPtr<IHttpResponse> response(new HttpResponse());
    // The block comes from malloc because whoever ends up owning it releases it with free. Its
    // bytes include a zero and 0xFF, so any handling as text would cut or change them.
    auto* pBlock = static_cast<unsigned char*>(std::malloc(5));
    std::memcpy(pBlock, "a\0b\xFFz", 5);
    ASSERT_EQ(S_OK, response->AdoptContent(pBlock, 5));
    unsigned char copy[5] = {};
    int length = 0;
    ASSERT_EQ(S_OK, response->GetContent(copy, 5, &length));
    EXPECT_EQ(0, std::memcmp(copy, "a\0b\xFFz", 5));

    unsigned char* pTaken = nullptr;
    // A refused take must not give the content up: the valid call after these two still gets the
    // whole block.
    EXPECT_EQ(E_POINTER, response->TakeContent(nullptr, &length));
    EXPECT_EQ(E_POINTER, response->TakeContent(&pTaken, nullptr));
    ASSERT_EQ(S_OK, response->TakeContent(&pTaken, &length));
    EXPECT_EQ(pBlock, pTaken);
    EXPECT_EQ(5, length);
    // After the take the block belongs to the caller, so the test frees it.
    std::free(pTaken);
    // Taking from an empty response is no error; it overwrites the stale pointer with null and the
    // length with 0.
    ASSERT_EQ(S_OK, response->TakeContent(&pTaken, &length));
    EXPECT_EQ(nullptr, pTaken);
    EXPECT_EQ(0, length);
    ASSERT_EQ(S_OK, response->GetContent(nullptr, 0, &length));
    EXPECT_EQ(0, length);

    // A copied body is taken over the same way; an empty adoption frees its block.
    ASSERT_EQ(S_OK, response->SetContent(reinterpret_cast<const unsigned char*>("xyz"), 3));
    ASSERT_EQ(S_OK, response->TakeContent(&pTaken, &length));
    ASSERT_EQ(3, length);
    EXPECT_EQ(0, std::memcmp(pTaken, "xyz", 3));
    std::free(pTaken);
    ASSERT_EQ(S_OK, response->AdoptContent(static_cast<unsigned char*>(std::malloc(8)), 0));
    ASSERT_EQ(S_OK, response->GetContent(nullptr, 0, &length));
    EXPECT_EQ(0, length);
}

TEST(NetworkSettingsTest, CredentialAndProxySettingsStoreAndCompare)
{
    NetworkCredential credential;
    credential.SetUserID("alice");
    credential.SetPassword("pw");
    credential.SetServiceURL("https://svc/");
    NetworkCredential copy(credential);
    EXPECT_TRUE(copy.IsMatch(credential));
    copy.SetPassword("pw2");
    EXPECT_FALSE(copy.IsMatch(credential));
    // The password is put back so that the service URL is the only difference left to compare.
    copy.SetPassword("pw");
    copy.SetServiceURL("https://elsewhere/");
    EXPECT_FALSE(copy.IsMatch(credential)) << "a new service origin needs a new manager too";
    char buffer[32];
    // Size 31 for a buffer of 32 leaves room for the terminator.
    ASSERT_EQ(S_OK, credential.GetServiceURL(buffer, 31, nullptr));
    EXPECT_STREQ("https://svc/", buffer);
    credential.SetUserID(nullptr);
    int length = -1;
    ASSERT_EQ(S_OK, credential.GetUserID(nullptr, 0, &length));
    EXPECT_EQ(0, length);

    NetworkProxySettings proxy;
    EXPECT_EQ(S_OK, proxy.SetPort(65535));
    EXPECT_EQ(E_INVALIDARG, proxy.SetPort(65536));
    EXPECT_EQ(E_INVALIDARG, proxy.SetPort(-1));
    int port = 0;
    // Both refused ports, 65536 and -1, leave the earlier value of 65535 in place.
    ASSERT_EQ(S_OK, proxy.GetPort(&port));
    EXPECT_EQ(65535, port);
    EXPECT_EQ(E_POINTER, proxy.GetUseProxy(nullptr));
    NetworkProxySettings proxyCopy(proxy);
    EXPECT_TRUE(proxyCopy.IsMatch(proxy));
    proxyCopy.SetUseSystemProxy(true);
    EXPECT_FALSE(proxyCopy.IsMatch(proxy));
}

TEST(HttpClientArgumentsTest, ChecksComeInTheirOrder)
{
    ComPtr<IHttpClient> client(new QtHttpClient());
    ComPtr<IHttpRequest> request;
    // Type and out pointer are both wrong here, and the type is reported. The null pointer is
    // reported only once the type is valid, as with PUT below.
    EXPECT_EQ(E_INVALIDARG, client->CreateRequest(static_cast<HttpRequestType>(5), nullptr));
    EXPECT_EQ(E_INVALIDARG, client->CreateRequest(static_cast<HttpRequestType>(0), &request));
    EXPECT_EQ(E_POINTER, client->CreateRequest(HttpRequestType::PUT, nullptr));
    ASSERT_EQ(S_OK, client->CreateRequest(HttpRequestType::PUT, &request));
    request->SetURL("http://127.0.0.1:1/");

    // A junk value that is never dereferenced. Finding it null at the end shows that a failing
    // call leaves no stale pointer behind.
    IHttpResponse* pResponse = reinterpret_cast<IHttpResponse*>(0x1);
    EXPECT_EQ(E_POINTER, client->SendRequest(nullptr, &pResponse, 0));
    EXPECT_EQ(E_POINTER, client->SendRequest(request.Get(), nullptr, 0));

    struct : public IHttpDownloadEventListener
    {
        HRESULT QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        HRESULT OnDataRecieved(const void*, int, unsigned long long) override { return S_OK; }
        HRESULT OnUpdateProgress(long long, long long) override { return S_OK; }
    } listener;
    EXPECT_EQ(E_POINTER, client->Download(request.Get(), nullptr, &pResponse, 0));
    // The pointers are all valid by now, which leaves the final 0 as the argument to refuse.
    EXPECT_EQ(E_INVALIDARG, client->Download(request.Get(), &listener, &pResponse, 0));
    EXPECT_EQ(nullptr, pResponse);

    ComPtr<INetworkCredential> credential1, credential2;
    ASSERT_EQ(S_OK, client->GetCredential(&credential1));
    ASSERT_EQ(S_OK, client->GetCredential(&credential2));
    // Both calls hand out the same credential object, so a change made through one pointer is seen
    // through the other.
    EXPECT_EQ(credential1.Get(), credential2.Get());
    EXPECT_EQ(E_POINTER, client->GetProxySettings(nullptr));

    IHttpClient* pSame = nullptr;
    ASSERT_EQ(S_OK, client->QueryInterface(IID_IHttpClient, reinterpret_cast<void**>(&pSame)));
    // A successful QueryInterface adds a reference, which a raw pointer has to give back by hand.
    pSame->Release();
    void* pOther = nullptr;
    EXPECT_EQ(E_NOINTERFACE, client->QueryInterface(IID_IHttpRequest, &pOther));
}

} // namespace
