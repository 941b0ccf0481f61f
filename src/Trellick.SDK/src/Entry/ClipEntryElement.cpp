/*
 * Stores one clip entry: copied texts, two time values, a link list present from construction, and
 * author, category and content children made only on request. Getters of child elements lend a
 * pointer without adding a reference, while the Create methods add one for the caller.
 */
#include "Entry/ClipEntryElement.h"

#include "Entry/ClipContentElement.h"
#include "Entry/EntryCategoryElement.h"
#include "Entry/EntryLinkElementList.h"
#include "Entry/UserElement.h"

namespace Trellick::SDK {

// The list can take this element as its parent already here, because the DataElement base is built
// before the members and the list's constructor only stores the pointer.
ClipEntryElement::ClipEntryElement(IDataElement* pParent)
    : DataElementImpl("ClipEntryElement", DataElementType::ClipEntry, pParent),
      m_linkList(new EntryLinkElementList(AsElement()))
{
}

ClipEntryElement::~ClipEntryElement()
{
    // Children go in field order.
    m_linkList.Reset();
    // Without these calls the members would be destroyed in reverse order, content first and link
    // list last.
    m_author.Delete();
    m_category.Delete();
    m_content.Delete();
}

const char* ClipEntryElement::GetTitle()
{
    return m_title.Get();
}

HRESULT ClipEntryElement::SetTitle(const char* value)
{
    return m_title.Set(value);
}

IDataElementList* ClipEntryElement::GetLinkList()
{
    return m_linkList.Get();
}

const char* ClipEntryElement::GetID()
{
    return m_id.Get();
}

HRESULT ClipEntryElement::SetID(const char* value)
{
    return m_id.Set(value);
}

DateTimeOffset ClipEntryElement::GetUpdated()
{
    return m_updated;
}

HRESULT ClipEntryElement::SetUpdated(const DateTimeOffset& value)
{
    m_updated = value;
    return S_OK;
}

DateTimeOffset ClipEntryElement::GetPublished()
{
    return m_published;
}

HRESULT ClipEntryElement::SetPublished(const DateTimeOffset& value)
{
    m_published = value;
    return S_OK;
}

// Null until CreateAuthor has run, and again after DeleteAuthor.
IUserElement* ClipEntryElement::GetAuthor()
{
    return m_author.Get();
}

HRESULT ClipEntryElement::CreateAuthor(IUserElement** ppOut)
{
    // An existing author is handed out again with S_FALSE, its fields unchanged; with a null ppOut
    // the author is made if absent and nothing is handed out.
    return m_author.Create<UserElement>(AsElement(), ppOut, CreateRule::Entry);
}

HRESULT ClipEntryElement::DeleteAuthor()
{
    return m_author.Delete();
}

IEntryCategoryElement* ClipEntryElement::GetCategory()
{
    return m_category.Get();
}

HRESULT ClipEntryElement::CreateCategory(IEntryCategoryElement** ppOut)
{
    return m_category.Create<EntryCategoryElement>(AsElement(), ppOut, CreateRule::Entry);
}

HRESULT ClipEntryElement::DeleteCategory()
{
    return m_category.Delete();
}

IClipContentElement* ClipEntryElement::GetContent()
{
    return m_content.Get();
}

HRESULT ClipEntryElement::CreateContent(IClipContentElement** ppOut)
{
    return m_content.Create<ClipContentElement>(AsElement(), ppOut, CreateRule::Entry);
}

// Drops only this entry's reference, so a caller that holds its own keeps the content object
// alive. Returns S_FALSE when there is no content.
HRESULT ClipEntryElement::DeleteContent()
{
    return m_content.Delete();
}

} // namespace Trellick::SDK
