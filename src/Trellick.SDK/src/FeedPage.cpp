#include "FeedPage.h"

#include <string>

#include "WebService.h"

namespace Trellick::SDK {

bool FeedPage::Fetch(appfw::net::IHttpClient* pClient, appfw::net::IHttpRequest* pRequest, int page,
                     ResponseEntity::Feed& feed)
{
    pRequest->AddQueryParam("page", std::to_string(page).c_str());
    ComPtr<appfw::net::IHttpResponse> pResponse = WebService::Send(pClient, pRequest, 0);
    const int statusCode = WebService::GetStatusCode(pResponse);
    if (statusCode < 200 || statusCode > 299)
        return false;
    Read(pResponse, feed);
    return true;
}

void FeedPage::Read(appfw::net::IHttpResponse* pResponse, ResponseEntity::Feed& feed)
{
    if (!WebService::ParseXml(pResponse, feed.document) || feed.document.RootElement() == nullptr)
        throw appfw::net::NetworkException("Failed to parse XML content.", E_FAIL);
    feed.Parse(feed.document.RootElement());
}

} // namespace Trellick::SDK
