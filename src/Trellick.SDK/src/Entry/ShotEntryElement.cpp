/*
 * Stores one shot entry: texts, two times, and five optional children made on request with this
 * element as their parent. Link and icon are single children here, where a clip entry keeps a list
 * of links. The Create methods follow the ShotEntry rule, and the times are lent by pointer
 * instead of copied.
 */
#include "Entry/ShotEntryElement.h"

#include "Entry/ClipContentElement.h"
#include "Entry/EntryCategoryElement.h"
#include "Entry/EntryLinkElement.h"
#include "Entry/UserElement.h"

namespace Trellick::SDK {

ShotEntryElement::ShotEntryElement(IDataElement* pParent)
    : DataElementImpl("ShotEntryElement", DataElementType::ShotEntry, pParent)
{
}

ShotEntryElement::~ShotEntryElement()
{
    // Children go in field order.
    m_link.Delete();
    // Named one by one because members would otherwise be destroyed in reverse order, content
    // first and link last.
    m_icon.Delete();
    m_author.Delete();
    m_category.Delete();
    m_content.Delete();
}

const char* ShotEntryElement::GetTitle()
{
    return m_title.Get();
}

HRESULT ShotEntryElement::SetTitle(const char* value)
{
    return m_title.Set(value);
}

IEntryLinkElement* ShotEntryElement::GetLink()
{
    return m_link.Get();
}

HRESULT ShotEntryElement::CreateLink(IEntryLinkElement** ppOut)
{
    // Under this rule a null ppOut returns E_POINTER before anything is made, and an existing link
    // is handed out with S_OK. The result therefore does not tell a new link from an old one; a
    // caller that must know checks GetLink first.
    return m_link.Create<EntryLinkElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT ShotEntryElement::DeleteLink()
{
    return m_link.Delete();
}

// The icon is a link element too, kept in its own slot apart from the entry's link.
IEntryLinkElement* ShotEntryElement::GetIcon()
{
    return m_icon.Get();
}

HRESULT ShotEntryElement::CreateIcon(IEntryLinkElement** ppOut)
{
    return m_icon.Create<EntryLinkElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT ShotEntryElement::DeleteIcon()
{
    return m_icon.Delete();
}

const char* ShotEntryElement::GetID()
{
    return m_id.Get();
}

HRESULT ShotEntryElement::SetID(const char* value)
{
    return m_id.Set(value);
}

// Points into this element, so it is never null, but it must not be used after the element is
// gone.
const DateTimeOffset* ShotEntryElement::GetUpdated()
{
    return &m_updated;
}

HRESULT ShotEntryElement::SetUpdated(const DateTimeOffset& value)
{
    m_updated = value;
    return S_OK;
}

const DateTimeOffset* ShotEntryElement::GetPublished()
{
    return &m_published;
}

HRESULT ShotEntryElement::SetPublished(const DateTimeOffset& value)
{
    // Written in place, so a pointer got earlier from GetPublished shows the new value at once.
    m_published = value;
    return S_OK;
}

IUserElement* ShotEntryElement::GetAuthor()
{
    return m_author.Get();
}

HRESULT ShotEntryElement::CreateAuthor(IUserElement** ppOut)
{
    return m_author.Create<UserElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT ShotEntryElement::DeleteAuthor()
{
    return m_author.Delete();
}

IEntryCategoryElement* ShotEntryElement::GetCategory()
{
    return m_category.Get();
}

HRESULT ShotEntryElement::CreateCategory(IEntryCategoryElement** ppOut)
{
    return m_category.Create<EntryCategoryElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT ShotEntryElement::DeleteCategory()
{
    return m_category.Delete();
}

IClipContentElement* ShotEntryElement::GetContent()
{
    return m_content.Get();
}

HRESULT ShotEntryElement::CreateContent(IClipContentElement** ppOut)
{
    // The content comes without a document; its clip tree can be read only after SetContentXml has
    // accepted one.
    return m_content.Create<ClipContentElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

// Releases the entry's reference and empties the slot, so a later CreateContent makes a new object
// instead of reusing this one.
HRESULT ShotEntryElement::DeleteContent()
{
    return m_content.Delete();
}

} // namespace Trellick::SDK
