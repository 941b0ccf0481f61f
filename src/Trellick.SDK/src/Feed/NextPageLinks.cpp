/*
 * Decides, from a set of the links met so far, whether a feed's paging goes on.
 */
#include "Feed/NextPageLinks.h"

namespace Trellick::SDK {

bool NextPageLinks::LeadsOn(const ResponseEntity::FeedHeader& header)
{
    const std::string next = header.GetNextPageURL();
    if (next.empty())
        return false;
    // insert both tests and records the link: links A, B, A answer true, true, false.
    if (!m_seen.insert(next).second)
    {
        m_looped = true;
        return false;
    }
    return true;
}

} // namespace Trellick::SDK
