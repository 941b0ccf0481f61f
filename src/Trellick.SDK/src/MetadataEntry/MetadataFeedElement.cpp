/*
 * Stores a feed's own values and the two lists below it. Title, id and updated are held by value,
 * the author is a child made on request, and the link and entry lists are built with the feed.
 * CopyFeed and CopyAssignedFeed in MetadataRecordCopy fill it through these methods.
 */
#include "MetadataEntry/MetadataFeedElement.h"

#include "Entry/EntryLinkElementList.h"
#include "Entry/UserElement.h"
#include "MetadataEntry/MetadataEntryElementList.h"

namespace Trellick::SDK {

// Both lists get this feed as their parent and exist at once, so copying code can append without
// creating them first.
MetadataFeedElement::MetadataFeedElement(IDataElement* pParent)
    : DataElementImpl("MetadataFeedElement", DataElementType::MetadataFeed, pParent),
      m_linkList(new EntryLinkElementList(AsElement())),
      m_entryList(new MetadataEntryElementList(AsElement()))
{
}

const char* MetadataFeedElement::GetTitle()
{
    return m_title.Get();
}

HRESULT MetadataFeedElement::SetTitle(const char* value)
{
    return m_title.Set(value);
}

IDataElementList* MetadataFeedElement::GetLinkList()
{
    return m_linkList.Get();
}

IUserElement* MetadataFeedElement::GetAuthor()
{
    return m_author.Get();
}

HRESULT MetadataFeedElement::CreateAuthor(IUserElement** ppOut)
{
    return m_author.Create<UserElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT MetadataFeedElement::DeleteAuthor()
{
    return m_author.Delete();
}

// Points at the member itself: never null, and valid only as long as the feed lives.
const DateTimeOffset* MetadataFeedElement::GetUpdated()
{
    return &m_updated;
}

HRESULT MetadataFeedElement::SetUpdated(const DateTimeOffset& value)
{
    m_updated = value;
    return S_OK;
}

const char* MetadataFeedElement::GetID()
{
    return m_id.Get();
}

HRESULT MetadataFeedElement::SetID(const char* value)
{
    return m_id.Set(value);
}

IDataElementList* MetadataFeedElement::GetEntryList()
{
    return m_entryList.Get();
}

} // namespace Trellick::SDK
