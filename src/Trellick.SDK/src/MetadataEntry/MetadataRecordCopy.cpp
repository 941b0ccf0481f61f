/*
 * Carries parsed response records over into SDK elements through their interfaces. The two feed
 * functions copy the shared feed values, append links, create the author, then append one entry at
 * a time and pass it to the matching entry function. Both entry functions start with CopyCommon
 * and add what their listing needs. List items are appended without clearing the list, so copying
 * twice into the same element would add the items again.
 */
#include "MetadataEntry/MetadataRecordCopy.h"

#include <new>

#include "Trellick/SDK/IEntryCategoryElement.h"
#include "Trellick/SDK/IEntryLinkElement.h"
#include "Trellick/SDK/IEntrySummaryElement.h"
#include "Trellick/SDK/IEntrySummaryStatusElement.h"
#include "Trellick/SDK/IUserElement.h"
#include "comptr.h"

namespace Trellick::SDK::MetadataRecordCopy {

namespace {

// Appends a new item to pList, asking for the interface of TInterface. The
// list makes its own items, so only a failed allocation can refuse one.
template <class TInterface>
ComPtr<TInterface> Append(IDataElementList* pList, const GUID& iid)
{
    ComPtr<TInterface> pItem;
    // A failed call and a success that leaves the pointer empty both end in the exception, so
    // callers can use the returned item without a null test.
    if (FAILED(pList->InsertElement(-1, iid, reinterpret_cast<void**>(&pItem))) || !pItem)
        throw std::bad_alloc();
    return pItem;
}

// The part that both entry functions share. The link is not copied here because the two callers
// take different fields of it.
void CopyCommon(const ResponseEntity::MetadataEntry& record, IMetadataEntryElement* pEntry)
{
    pEntry->SetTitle(record.title.c_str());
    pEntry->SetID(record.id.c_str());
    pEntry->SetUpdated(record.updated);
    pEntry->SetPublished(record.published);

    // The author has to be created before its values can be set; the ComPtr releases the local
    // reference when the function returns.
    ComPtr<IUserElement> pAuthor;
    pEntry->CreateAuthor(&pAuthor);
    pAuthor->SetName(record.author.name.c_str());
    pAuthor->SetURI(record.author.uri.c_str());

    ComPtr<IEntryCategoryElement> pCategory;
    pEntry->CreateCategory(&pCategory);
    pCategory->SetScheme(record.category.scheme.c_str());
    pCategory->SetTerm(record.category.term.c_str());
    pCategory->SetOptions(record.category.options.c_str());
}

// The feed values that both listings copy; the links and author differ.
void CopyFeedValues(const ResponseEntity::MetadataFeed& record, IMetadataFeedElement* pFeed)
{
    pFeed->SetTitle(record.title.c_str());
    pFeed->SetID(record.id.c_str());
    pFeed->SetUpdated(record.updated);
}

} // namespace

// Adds to the common values a link with all four of its fields and the contributors.
void CopyEntry(const ResponseEntity::MetadataEntry& record, IMetadataEntryElement* pEntry)
{
    CopyCommon(record, pEntry);

    ComPtr<IEntryLinkElement> pLink;
    pEntry->CreateLink(&pLink);
    pLink->SetRel(record.link.rel.c_str());
    pLink->SetHref(record.link.href.c_str());
    pLink->SetSrc(record.link.src.c_str());
    pLink->SetType(record.link.type.c_str());

    // Each contributor becomes an item of its own in record order. Two with the same name stay two
    // items, and an empty vector adds none.
    for (const ResponseEntity::User& contributor : record.contributors)
    {
        ComPtr<IUserElement> pUser = Append<IUserElement>(pEntry->GetContributorList(), IID_IUserElement);
        pUser->SetName(contributor.name.c_str());
        pUser->SetURI(contributor.uri.c_str());
    }
}

void CopyFeed(const ResponseEntity::MetadataFeed& record, IMetadataFeedElement* pFeed)
{
    CopyFeedValues(record, pFeed);
    for (const ResponseEntity::EntryLink& link : record.links)
    {
        ComPtr<IEntryLinkElement> pLink = Append<IEntryLinkElement>(pFeed->GetLinkList(), IID_IEntryLinkElement);
        pLink->SetRel(link.rel.c_str());
        pLink->SetHref(link.href.c_str());
        pLink->SetSrc(link.src.c_str());
        pLink->SetType(link.type.c_str());
    }
    ComPtr<IUserElement> pAuthor;
    pFeed->CreateAuthor(&pAuthor);
    // Only the name is taken here, while CopyAssignedFeed copies the author's uri as well.
    pAuthor->SetName(record.author.name.c_str());
    // Each entry is appended first and then filled in place. The temporary ComPtr from Append
    // lives until the end of the statement, so the pointer stays valid throughout CopyEntry. A
    // record with three entries gives three appended items in the same order.
    for (const ResponseEntity::MetadataEntry& entry : record.entries)
        CopyEntry(entry, Append<IMetadataEntryElement>(pFeed->GetEntryList(), IID_IMetadataEntryElement));
}

void CopyAssignedEntry(const ResponseEntity::MetadataEntry& record, IMetadataEntryElement* pEntry)
{
    CopyCommon(record, pEntry);

    ComPtr<IEntryLinkElement> pLink;
    pEntry->CreateLink(&pLink);
    pLink->SetRel(record.link.rel.c_str());
    pLink->SetHref(record.link.href.c_str());
    // The link's src is not copied here, unlike in CopyEntry.
    pLink->SetType(record.link.type.c_str());

    // The summary must come first, since the status is created through it.
    ComPtr<IEntrySummaryElement> pSummary;
    pEntry->CreateSummary(&pSummary);
    ComPtr<IEntrySummaryStatusElement> pStatus;
    pSummary->CreateStatus(&pStatus);
    // The three texts go into the status. The summary's own texts, which have an error and a
    // message too, are not set.
    pStatus->SetProgress(record.summary.status.progress.c_str());
    pStatus->SetError(record.summary.status.error.c_str());
    pStatus->SetMessage(record.summary.status.message.c_str());
}

void CopyAssignedFeed(const ResponseEntity::MetadataFeed& record, IMetadataFeedElement* pFeed)
{
    CopyFeedValues(record, pFeed);
    for (const ResponseEntity::EntryLink& link : record.links)
    {
        ComPtr<IEntryLinkElement> pLink = Append<IEntryLinkElement>(pFeed->GetLinkList(), IID_IEntryLinkElement);
        pLink->SetRel(link.rel.c_str());
        // These feed links get no type, although the entry links in CopyAssignedEntry do.
        pLink->SetHref(link.href.c_str());
    }
    ComPtr<IUserElement> pAuthor;
    pFeed->CreateAuthor(&pAuthor);
    pAuthor->SetName(record.author.name.c_str());
    pAuthor->SetURI(record.author.uri.c_str());
    for (const ResponseEntity::MetadataEntry& entry : record.entries)
        CopyAssignedEntry(entry, Append<IMetadataEntryElement>(pFeed->GetEntryList(), IID_IMetadataEntryElement));
}

} // namespace Trellick::SDK::MetadataRecordCopy
