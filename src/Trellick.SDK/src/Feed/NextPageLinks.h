#pragma once

#include <set>
#include <string>

#include "ResponseEntity/FeedHeader.h"

namespace Trellick::SDK {

// The next-page links met while one feed is read page by page. A page that
// gives a next-page link already given by an earlier page leads back to a
// page already read: the feed loops, and its paging ends there.
class NextPageLinks
{
public:
    // Whether the page with this header leads on: it has a next-page link
    // that no earlier page of the feed gave.
    bool LeadsOn(const ResponseEntity::FeedHeader& header);

    // Whether a next-page link was refused as one met before.
    bool Looped() const { return m_looped; }

private:
    std::set<std::string> m_seen;
    bool m_looped = false;
};

} // namespace Trellick::SDK
