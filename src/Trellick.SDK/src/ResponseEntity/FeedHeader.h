#pragma once

#include <string>
#include <vector>

#include "ResponseEntity/FeedLink.h"
#include "ResponseEntity/User.h"
#include "Trellick/SDK/DateTimeOffset.h"

namespace ResponseEntity {

// The top-level fields of a feed.
struct FeedHeader
{
    std::string title;
    std::vector<FeedLink> links;
    User author;
    Trellick::SDK::DateTimeOffset updated;
    std::string id;

    void Reset();
    // The href of the first link whose rel is "next"; empty on the last page.
    std::string GetNextPageURL() const;
};

} // namespace ResponseEntity
