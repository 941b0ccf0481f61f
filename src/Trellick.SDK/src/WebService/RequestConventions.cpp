/*
 * Sends requests, reads their XML replies and turns failures into results. Send deals with stops
 * and with a client that is busy renewing connections; SendAndCheck adds the status check, and
 * ReadFeedPages repeats that with ParseXml for each page. Failures travel as NetworkException, so
 * operations call these helpers inside RunOperation, where ReportFailure makes the HRESULT and the
 * error object. For a request body, StartXmlDocument comes first, the caller fills the root
 * element, and SetXmlContent prints the result into the request.
 */
#include "WebService/RequestConventions.h"

#include <chrono>
#include <climits>
#include <ctime>
#include <new>
#include <thread>

#include <tinyxml2.h>

#include "Http/HttpFailure.h"
#include "Http/HttpResponseHelper.h"
#include "ResponseEntity/Feed.h"
#include "appfw/ErrorInfo.h"
#include "appfw/net/IHttpStoppableClient.h"
#include "appfw/net/NetworkErrors.h"
#include "util/PercentEncoding.h"

namespace Trellick::SDK {

using appfw::net::HttpResponseHelper;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::IHttpResponse;
using appfw::net::NetworkException;

namespace {

// The client renews its connections once no request is registered; the
// requests of other threads end within their own time-outs.
constexpr auto kPendingRetryPause = std::chrono::milliseconds(10);
constexpr auto kPendingRetryLimit = std::chrono::seconds(60);

// A request's stop as the HTTP client asks for it while the request waits;
// on the sender's stack, for the one call.
class StopControl : public appfw::net::IHttpStopControl
{
public:
    explicit StopControl(const RequestStop& stop) : m_stop(stop) {}

    // Hands out the object without counting a reference, as the counts below are fixed.
    HRESULT QueryInterface(const GUID& iid, void** ppOut) override
    {
        if (ppOut == nullptr)
            return E_POINTER;
        *ppOut = iid == appfw::net::IID_IHttpStopControl || iid == IID_IUnknown ? this : nullptr;
        return *ppOut != nullptr ? S_OK : E_NOINTERFACE;
    }
    // The object lies on the stack of Send, so no Release may delete it, and a client must not
    // keep the pointer after the call.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT IsStopRequested() override { return m_stop.IsRequested() ? S_OK : S_FALSE; }

private:
    const RequestStop& m_stop;
};

} // namespace

// Both "base/" with "/rest" and "base" with "rest" give "base/rest". An empty base returns the
// path unchanged; path must not be null.
std::string RequestConventions::JoinUrl(const std::string& baseUrl, const char* path)
{
    std::string url = baseUrl;
    if (!url.empty())
    {
        const bool baseEndsWithSlash = url.back() == '/';
        const bool pathStartsWithSlash = path[0] == '/';
        if (baseEndsWithSlash && pathStartsWithSlash)
            url.pop_back();
        else if (!baseEndsWithSlash && !pathStartsWithSlash)
            url += '/';
    }
    return url + path;
}

ComPtr<IHttpResponse> RequestConventions::Send(IHttpClient* pClient, IHttpRequest* pRequest, int timeout,
                                               const RequestStop& stop)
{
    ComPtr<appfw::net::IHttpStoppableClient> pStoppable;
    // The result is not checked: a client without the interface leaves the pointer empty, and the
    // send below then takes the plain call.
    pClient->QueryInterface(appfw::net::IID_IHttpStoppableClient, reinterpret_cast<void**>(&pStoppable));
    StopControl control(stop);
    ComPtr<IHttpResponse> pResponse;
    // One try. It drops the answer of the try before it, and asks for a stop first, so that a stop
    // during the pause prevents another send. S_FALSE marks that case.
    const auto send = [&]() -> HRESULT {
        pResponse.Reset();
        if (stop.IsRequested())
            return S_FALSE;
        return pStoppable ? pStoppable->SendRequest(pRequest, &pResponse, timeout, &control)
                          : pClient->SendRequest(pRequest, &pResponse, timeout);
    };
    HRESULT hr = send();
    // Counted from the end of the first send, so that send's own time is not included. With pauses
    // of at least 10 ms, 60 seconds allow at most 6,000 further tries; a try already begun is not
    // cut short by the deadline.
    const auto deadline = std::chrono::steady_clock::now() + kPendingRetryLimit;
    while (hr == appfw::net::AFW_NETWORK_E_REQUESTS_PENDING && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(kPendingRetryPause);
        hr = send();
    }
    // Must come before the test for a missing answer. S_FALSE is not a failure code, so FAILED
    // lets it pass, and a stop would be reported as E_POINTER.
    if (hr == S_FALSE)
        throw RequestStop::Failure();
    if (FAILED(hr))
        throw HttpFailure::SendFailed(pResponse, hr);
    if (!pResponse)
        throw NetworkException("Failed to get status code.", E_POINTER);
    return pResponse;
}

ComPtr<IHttpResponse> RequestConventions::SendAndCheck(IHttpClient* pClient, IHttpRequest* pRequest, int timeout,
                                                       const RequestStop& stop)
{
    ComPtr<IHttpResponse> pResponse = Send(pClient, pRequest, timeout, stop);
    HttpFailure::Check(pResponse, S_OK);
    return pResponse;
}

bool RequestConventions::ParseXml(IHttpResponse* pResponse, tinyxml2::XMLDocument& document,
                                  Util::XmlBodyCheck::Kind kind)
{
    std::vector<unsigned char> content = HttpResponseHelper::GetContent(pResponse);
    const size_t length = content.size();
    // Checked before parsing, so that a refused body costs no document tree.
    if (!Util::XmlBodyCheck::IsAcceptable(reinterpret_cast<const char*>(content.data()), length, kind))
        return false;
    // Added after the length was taken: a body of 5 bytes fills 6, and Parse is told 5. The buffer
    // may move here, so data() is asked for again below.
    content.push_back('\0');
    return document.Parse(reinterpret_cast<const char*>(content.data()), length) == tinyxml2::XML_SUCCESS;
}

void RequestConventions::AddQueryParams(IHttpRequest* pRequest, IKeyValueCollection* pQuery)
{
    if (pQuery == nullptr)
        return;
    ComPtr<IKeyValueEnumerator> pEnumerator;
    if (FAILED(pQuery->Enumerate(&pEnumerator)) || !pEnumerator)
        return;
    const char* key = nullptr;
    const char* value = nullptr;
    // Takes one pair at a time and ends at the first result other than S_OK.
    while (pEnumerator->Next(1, &key, &value, nullptr) == S_OK)
    {
        // The comparison is exact and case-sensitive, so "Maximum" would still be sent.
        const std::string name = key;
        if (name == "maximum" || name == "lastupdate")
            continue;
        // A pair with an empty value is refused by the request and so not sent.
        pRequest->AddQueryParam(key, value);
    }
}

HRESULT RequestConventions::ReportFailure(const NetworkException& failure, const char* operation,
                                          appfw::IErrorInfo** ppError)
{
    const HRESULT code = failure.GetCode();
    if (ppError != nullptr)
    {
        // Code 0x80004005 with the text "No answer" in GetMetadata gives "[0x80004005] No answer"
        // from "WebService::GetMetadata()".
        const std::string text = appfw::AppFrameworkException::FormatMessage(
            "[0x%08X] %s", static_cast<unsigned int>(code), failure.what());
        const std::string source = std::string("WebService::") + operation + "()";
        appfw::ErrorInfo::Report(ppError, source.c_str(), text.c_str());
    }
    return code;
}

// An HRESULT the body returns is passed on as it is. Only a NetworkException makes this function
// write to ppError; running out of memory yields the code alone.
HRESULT RequestConventions::RunOperation(const char* operation, appfw::IErrorInfo** ppError,
                                         const std::function<HRESULT()>& body)
{
    try
    {
        return body();
    }
    catch (const NetworkException& failure)
    {
        return ReportFailure(failure, operation, ppError);
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
}

// Returns the argument itself or a literal, so the result lives no longer than company does and is
// not to be freed.
const char* RequestConventions::CompanyOrDefault(const char* company)
{
    return company != nullptr && *company != '\0' ? company : "my_company";
}

std::string RequestConventions::EncodePathSegment(const char* text)
{
    return util::PercentEncoding::Encode(text);
}

tinyxml2::XMLElement* RequestConventions::StartXmlDocument(tinyxml2::XMLDocument& document,
                                                           const char* rootName)
{
    // XML allows the declaration only at the very start, so it goes in before the root. The
    // document owns both nodes, and the returned element is valid only as long as the document.
    document.InsertEndChild(document.NewDeclaration());
    return document.InsertEndChild(document.NewElement(rootName))->ToElement();
}

void RequestConventions::SetXmlContent(IHttpRequest* pRequest, const tinyxml2::XMLDocument& document)
{
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);
    // CStrSize counts the terminating zero, which is not sent.
    pRequest->SetContent(reinterpret_cast<const unsigned char*>(printer.CStr()), printer.CStrSize() - 1);
}

void RequestConventions::ReadFeedPages(IHttpClient* pClient, int page, const RequestStop& stop,
                                       const std::function<ComPtr<IHttpRequest>(int page)>& newPageRequest,
                                       const std::function<void(tinyxml2::XMLElement* pEntry)>& readEntry)
{
    // Page 3 starts and ends at 3. Page 0 starts at 1 with INT_MAX as the last, which also ends
    // the loop before current could overflow.
    const int lastPage = page > 0 ? page : INT_MAX;
    for (int current = page > 0 ? page : 1;; ++current)
    {
        ComPtr<IHttpRequest> pRequest = newPageRequest(current);
        ComPtr<IHttpResponse> pResponse = SendAndCheck(pClient, pRequest, 0, stop);

        ResponseEntity::Feed feed;
        bool hasNext = false;
        if (ParseXml(pResponse, feed.document) && feed.document.RootElement() != nullptr &&
            feed.Parse(feed.document.RootElement()))
        {
            // The entries belong to this page's document, which goes at the end of the turn;
            // readEntry must copy what it wants to keep.
            for (tinyxml2::XMLElement* pEntry : feed.entries)
                readEntry(pEntry);
            // Only the presence of the link counts; the next request is made from the page number,
            // not from the URL.
            hasNext = !feed.header.GetNextPageURL().empty();
        }
        if (current >= lastPage || !hasNext)
            return;
    }
}

DateTimeOffset RequestConventions::CurrentDateTimeOffset()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    DateTimeOffset value;
    // tm counts years from 1900 and months from 0, so 125 and 0 stand for January 2025.
    value.year = local.tm_year + 1900;
    value.month = local.tm_mon + 1;
    value.day = local.tm_mday;
    value.hour = local.tm_hour;
    value.minute = local.tm_min;
    value.second = local.tm_sec;
    // tm_gmtoff is in seconds east of UTC and the offset is in minutes: 19800 becomes 330.
    value.offset = static_cast<int32_t>(local.tm_gmtoff / 60);
    return value;
}

} // namespace Trellick::SDK
