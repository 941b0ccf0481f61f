#pragma once

#include "ResponseEntity/Feed.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/IHttpRequest.h"
#include "appfw/net/IHttpResponse.h"

namespace Trellick::SDK {

// Reading one page of the shot, clip and clip-file feeds.
class FeedPage
{
public:
    // Asks for page number page with pRequest. False, reading nothing, when the
    // reply's status lies outside 200 to 299; otherwise the reply is read into feed.
    static bool Fetch(appfw::net::IHttpClient* pClient, appfw::net::IHttpRequest* pRequest, int page,
                      ResponseEntity::Feed& feed);

    // Reads the reply's body into feed. A body that is not well-formed XML
    // throws NetworkException "Failed to parse XML content." (E_FAIL): a page
    // that does not read is a failure, not an empty page.
    static void Read(appfw::net::IHttpResponse* pResponse, ResponseEntity::Feed& feed);
};

} // namespace Trellick::SDK
