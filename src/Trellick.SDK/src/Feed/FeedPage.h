#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ResponseEntity/Feed.h"
#include "WebService/RequestStop.h"
#include "appfw/net/ContentBlock.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/IHttpRequest.h"
#include "appfw/logging/LoggerHelper.h"
#include "appfw/net/IHttpResponse.h"

namespace Trellick::SDK {

// One page of the shot, clip and clip-file feeds. Its text is kept and its
// entries are parsed one at a time when they are read, so that a page of
// thousands of entries never has the element tree of all of them at once.
class FeedPage
{
public:
    // Asks for page number page with pRequest, a request that stop ends. False,
    // reading nothing, when the reply's status lies outside 200 to 299;
    // otherwise the reply is read (Read).
    bool Fetch(appfw::net::IHttpClient* pClient, appfw::net::IHttpRequest* pRequest, int page,
               const RequestStop& stop);

    // Takes the reply's body over (the response is left without it) and reads
    // the feed's own elements. A body that is refused unread (too large, an
    // element of too many attributes outside the entries) or whose text outside
    // the entries is not well-formed XML throws NetworkException (E_FAIL)
    // saying why: a page that does not read is a failure, not an empty page.
    void Read(appfw::net::IHttpResponse* pResponse);

    // The feed's header and counts; its entries are read with ReadEntries.
    const ResponseEntity::Feed& Feed() const { return m_feed; }

    // Hands each entry element to read, in document order, until read answers
    // false. Each element lives only during its call. One entry that cannot be
    // read (larger than an entry can be, an element of too many attributes,
    // not well-formed XML) costs only itself: it is passed over, and log
    // says which and why, with path, the address the page was asked for, and
    // the entry's id and global shot id where its text shows them.
    void ReadEntries(appfw::logging::LoggerHelper& log, const std::string& path,
                     const std::function<bool(const tinyxml2::XMLElement* pEntry)>& read) const;

private:
    const char* Text() const { return m_text.Empty() ? "" : reinterpret_cast<const char*>(m_text.Data()); }

    int m_page = 1;
    ResponseEntity::Feed m_feed;
    appfw::net::ContentBlock m_text;
    std::vector<std::pair<size_t, size_t>> m_entries;
};

} // namespace Trellick::SDK
