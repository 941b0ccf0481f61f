/*
 * Copies link, author and category records field by field into their elements through the
 * elements' setters.
 */
#include "Feed/FeedEntryParts.h"

namespace Trellick::SDK {

void FeedEntryParts::Fill(IEntryLinkElement* pLink, const ResponseEntity::EntryLink& link)
{
    if (pLink == nullptr)
        return;
    // An empty record field reaches the setter as an empty string, not as null; it is passed on
    // rather than skipped.
    pLink->SetRel(link.rel.c_str());
    pLink->SetHref(link.href.c_str());
    pLink->SetSrc(link.src.c_str());
    pLink->SetType(link.type.c_str());
}

void FeedEntryParts::Fill(IUserElement* pAuthor, const ResponseEntity::User& author)
{
    if (pAuthor == nullptr)
        return;
    pAuthor->SetName(author.name.c_str());
    pAuthor->SetURI(author.uri.c_str());
}

void FeedEntryParts::Fill(IEntryCategoryElement* pCategory, const ResponseEntity::EntryCategory& category)
{
    if (pCategory == nullptr)
        return;
    pCategory->SetScheme(category.scheme.c_str());
    pCategory->SetTerm(category.term.c_str());
    pCategory->SetOptions(category.options.c_str());
}

} // namespace Trellick::SDK
