/*
 * Stores one metadata entry for the SDK's callers. Title and id are texts, the two times are plain
 * values, and link, author, category, content and summary are children made on request through
 * ChildElement. The contributor list is built together with the element instead.
 * MetadataRecordCopy fills such an entry from a parsed response, and MetadataEntryXml reads one to
 * write a request.
 */
#include "MetadataEntry/MetadataEntryElement.h"

#include "Entry/EntryCategoryElement.h"
#include "Entry/EntryLinkElement.h"
#include "Entry/UserElement.h"
#include "MetadataEntry/EntryContentElement.h"
#include "MetadataEntry/EntrySummaryElement.h"
#include "MetadataEntry/UserElementList.h"

namespace Trellick::SDK {

// The contributor list gets this element as its parent and exists from the start, so callers can
// append to it without a create call.
MetadataEntryElement::MetadataEntryElement(IDataElement* pParent)
    : DataElementImpl("MetadataEntryElement", DataElementType::MetadataEntry, pParent),
      m_contributorList(new UserElementList(AsElement()))
{
}

const char* MetadataEntryElement::GetTitle()
{
    return m_title.Get();
}

HRESULT MetadataEntryElement::SetTitle(const char* value)
{
    return m_title.Set(value);
}

IEntryLinkElement* MetadataEntryElement::GetLink()
{
    return m_link.Get();
}

// The concrete class is chosen here, and callers see only the interface through ppOut. The five
// Create methods of this class differ in that class alone and share CreateRule::ShotEntry.
HRESULT MetadataEntryElement::CreateLink(IEntryLinkElement** ppOut)
{
    return m_link.Create<EntryLinkElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT MetadataEntryElement::DeleteLink()
{
    return m_link.Delete();
}

const char* MetadataEntryElement::GetID()
{
    return m_id.Get();
}

HRESULT MetadataEntryElement::SetID(const char* value)
{
    return m_id.Set(value);
}

// Hands out the address of the member, so the result is never null, shows later SetUpdated calls
// and must not be used after the element is gone.
const DateTimeOffset* MetadataEntryElement::GetUpdated()
{
    return &m_updated;
}

// Copies the whole value, so the caller's object need not live on. The order of updated and
// published is not checked.
HRESULT MetadataEntryElement::SetUpdated(const DateTimeOffset& value)
{
    m_updated = value;
    return S_OK;
}

const DateTimeOffset* MetadataEntryElement::GetPublished()
{
    return &m_published;
}

HRESULT MetadataEntryElement::SetPublished(const DateTimeOffset& value)
{
    m_published = value;
    return S_OK;
}

IUserElement* MetadataEntryElement::GetAuthor()
{
    return m_author.Get();
}

HRESULT MetadataEntryElement::CreateAuthor(IUserElement** ppOut)
{
    return m_author.Create<UserElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT MetadataEntryElement::DeleteAuthor()
{
    return m_author.Delete();
}

// Callers such as CopyEntry use this pointer without releasing it; the element keeps its own
// reference in m_contributorList.
IDataElementList* MetadataEntryElement::GetContributorList()
{
    return m_contributorList.Get();
}

IEntryCategoryElement* MetadataEntryElement::GetCategory()
{
    return m_category.Get();
}

HRESULT MetadataEntryElement::CreateCategory(IEntryCategoryElement** ppOut)
{
    return m_category.Create<EntryCategoryElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT MetadataEntryElement::DeleteCategory()
{
    return m_category.Delete();
}

IEntryContentElement* MetadataEntryElement::GetContent()
{
    return m_content.Get();
}

HRESULT MetadataEntryElement::CreateContent(IEntryContentElement** ppOut)
{
    return m_content.Create<EntryContentElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT MetadataEntryElement::DeleteContent()
{
    return m_content.Delete();
}

IEntrySummaryElement* MetadataEntryElement::GetSummary()
{
    return m_summary.Get();
}

// Gives a summary without a status; that one needs its own CreateStatus call on the result.
HRESULT MetadataEntryElement::CreateSummary(IEntrySummaryElement** ppOut)
{
    return m_summary.Create<EntrySummaryElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT MetadataEntryElement::DeleteSummary()
{
    return m_summary.Delete();
}

} // namespace Trellick::SDK
