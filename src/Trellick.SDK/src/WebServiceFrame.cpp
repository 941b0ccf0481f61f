/*
 * Holds the steps that service operations have in common, from building a path and an XML body to
 * reading a feed over several pages and stamping the local time.
 */
#include <climits>
#include <ctime>

#include <tinyxml2.h>

#include "ResponseEntity/Feed.h"
#include "WebService.h"
#include "util/PercentEncoding.h"

// The frame shared by the account, device, event and metadata operations:
// company default, path segments, XML bodies, feed paging and time stamps.

namespace Trellick::SDK {

using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::IHttpResponse;

// Returns the caller's own pointer or a literal, not a copy.
const char* WebService::CompanyOrDefault(const char* company)
{
    return company != nullptr && *company != '\0' ? company : "my_company";
}

std::string WebService::EncodePathSegment(const char* text)
{
    return util::PercentEncoding::Encode(text);
}

tinyxml2::XMLElement* WebService::StartXmlDocument(tinyxml2::XMLDocument& document, const char* rootName)
{
    document.InsertEndChild(document.NewDeclaration());
    // The document owns the root, so the pointer is valid only while the document lives.
    return document.InsertEndChild(document.NewElement(rootName))->ToElement();
}

void WebService::SetXmlContent(IHttpRequest* pRequest, const tinyxml2::XMLDocument& document)
{
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);
    // CStrSize counts the terminating zero, which is not sent.
    pRequest->SetContent(reinterpret_cast<const unsigned char*>(printer.CStr()), printer.CStrSize() - 1);
}

void WebService::ReadFeedPages(IHttpClient* pClient, int page,
                               const std::function<ComPtr<IHttpRequest>(int page)>& newPageRequest,
                               const std::function<void(tinyxml2::XMLElement* pEntry)>& readEntry)
{
    // Page 3 reads just that page; page 0 or less starts at 1 and goes on while the feed names a
    // next page.
    const int lastPage = page > 0 ? page : INT_MAX;
    for (int current = page > 0 ? page : 1;; ++current)
    {
        ComPtr<IHttpRequest> pRequest = newPageRequest(current);
        ComPtr<IHttpResponse> pResponse = SendAndCheck(pClient, pRequest, 0);

        // Made anew for each page. Its document owns the entries, so readEntry must not keep their
        // pointers.
        ResponseEntity::Feed feed;
        bool hasNext = false;
        if (ParseXml(pResponse, feed.document) && feed.document.RootElement() != nullptr &&
            feed.Parse(feed.document.RootElement()))
        {
            for (tinyxml2::XMLElement* pEntry : feed.entries)
                readEntry(pEntry);
            // Only the presence of the URL counts; the next request is built from the page number.
            // An unreadable page leaves hasNext false and ends the loop without an error.
            hasNext = !feed.header.GetNextPageURL().empty();
        }
        if (current >= lastPage || !hasNext)
            return;
    }
}

DateTimeOffset WebService::CurrentDateTimeOffset()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    DateTimeOffset value;
    value.year = local.tm_year + 1900;
    value.month = local.tm_mon + 1;
    value.day = local.tm_mday;
    value.hour = local.tm_hour;
    value.minute = local.tm_min;
    value.second = local.tm_sec;
    // Seconds east of UTC become minutes: 19800 gives 330, and -12600 gives -210.
    value.offset = static_cast<int32_t>(local.tm_gmtoff / 60);
    return value;
}

} // namespace Trellick::SDK
