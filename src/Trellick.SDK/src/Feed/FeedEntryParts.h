#pragma once

#include "ResponseEntity/EntryCategory.h"
#include "ResponseEntity/EntryLink.h"
#include "ResponseEntity/User.h"
#include "Trellick/SDK/IEntryCategoryElement.h"
#include "Trellick/SDK/IEntryLinkElement.h"
#include "Trellick/SDK/IUserElement.h"

namespace Trellick::SDK {

// Copies the parts that shot and clip entries share from a feed record into
// their elements. A null element is left alone.
class FeedEntryParts
{
public:
    static void Fill(IEntryLinkElement* pLink, const ResponseEntity::EntryLink& link);
    static void Fill(IUserElement* pAuthor, const ResponseEntity::User& author);
    static void Fill(IEntryCategoryElement* pCategory, const ResponseEntity::EntryCategory& category);
};

} // namespace Trellick::SDK
