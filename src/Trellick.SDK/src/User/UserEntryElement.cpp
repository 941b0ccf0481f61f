/*
 * Implements an entry element whose link list exists from construction, while its author and vCard
 * come into being through CreateAuthor and CreateVCard. The link list and both children are given
 * this element as their parent, and the destructor lets go of them explicitly.
 */
#include "User/UserEntryElement.h"

#include "Entry/EntryLinkElementList.h"
#include "Entry/UserElement.h"
#include "User/UserVCardElement.h"

namespace Trellick::SDK {

UserEntryElement::UserEntryElement(IDataElement* pParent)
    : DataElementImpl("UserEntryElement", DataElementType::UserEntry, pParent),
      m_pLinkList(new EntryLinkElementList(AsElement()))
{
}

UserEntryElement::~UserEntryElement()
{
    // Released here while the members of this element are still whole. Left to member destruction,
    // the order would be the reverse of the declarations, with the vCard going first and the link
    // list last.
    m_pLinkList.Reset();
    m_author.Delete();
    m_vcard.Delete();
}

const char* UserEntryElement::GetTitle()
{
    return m_title.Get();
}

HRESULT UserEntryElement::SetTitle(const char* value)
{
    return m_title.Set(value);
}

const char* UserEntryElement::GetID()
{
    return m_id.Get();
}

HRESULT UserEntryElement::SetID(const char* value)
{
    return m_id.Set(value);
}

IDataElementList* UserEntryElement::GetLinkList()
{
    return m_pLinkList.Get();
}

IUserElement* UserEntryElement::GetAuthor()
{
    return m_author.Get();
}

HRESULT UserEntryElement::CreateAuthor(IUserElement** ppOut)
{
    return m_author.Create<UserElement>(AsElement(), ppOut, CreateRule::Entry);
}

HRESULT UserEntryElement::DeleteAuthor()
{
    return m_author.Delete();
}

DateTimeOffset UserEntryElement::GetUpdated()
{
    return m_updated;
}

HRESULT UserEntryElement::SetUpdated(const DateTimeOffset& value)
{
    m_updated = value;
    return S_OK;
}

IUserVCardElement* UserEntryElement::GetVCard()
{
    return m_vcard.Get();
}

HRESULT UserEntryElement::CreateVCard(IUserVCardElement** ppOut)
{
    // Made under the Tree rule, whereas the author is made under the Entry rule.
    return m_vcard.Create<UserVCardElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT UserEntryElement::DeleteVCard()
{
    return m_vcard.Delete();
}

} // namespace Trellick::SDK
