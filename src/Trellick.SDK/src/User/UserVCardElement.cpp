/*
 * Implements the vCard element. The texts go in and out through TextValue members, whose result
 * each text setter returns, and the time zone is a plain number. Roles and notes have no setters:
 * a caller fetches the list and inserts elements into it.
 */
#include "User/UserVCardElement.h"

#include "User/UserNoteItemElementList.h"
#include "User/UserRoleElementList.h"

namespace Trellick::SDK {

// Both lists are made at once with this element as their parent. UserEntryConversion's FillVCard
// relies on that, since it inserts into them without a null check.
UserVCardElement::UserVCardElement(IDataElement* pParent)
    : DataElementImpl("UserVCardElement", DataElementType::UserVCard, pParent),
      m_pRoleList(new UserRoleElementList(AsElement())),
      m_pNote(new UserNoteItemElementList(AsElement()))
{
}

const char* UserVCardElement::GetUserID()
{
    return m_userId.Get();
}

HRESULT UserVCardElement::SetUserID(const char* value)
{
    return m_userId.Set(value);
}

const char* UserVCardElement::GetFamilyName()
{
    return m_familyName.Get();
}

HRESULT UserVCardElement::SetFamilyName(const char* value)
{
    return m_familyName.Set(value);
}

const char* UserVCardElement::GetGivenName()
{
    return m_givenName.Get();
}

HRESULT UserVCardElement::SetGivenName(const char* value)
{
    return m_givenName.Set(value);
}

const char* UserVCardElement::GetCompany()
{
    return m_company.Get();
}

HRESULT UserVCardElement::SetCompany(const char* value)
{
    return m_company.Set(value);
}

IDataElementList* UserVCardElement::GetRoleList()
{
    return m_pRoleList.Get();
}

const char* UserVCardElement::GetTitle()
{
    return m_title.Get();
}

HRESULT UserVCardElement::SetTitle(const char* value)
{
    return m_title.Set(value);
}

const char* UserVCardElement::GetEmail()
{
    return m_email.Get();
}

HRESULT UserVCardElement::SetEmail(const char* value)
{
    return m_email.Set(value);
}

IDataElementList* UserVCardElement::GetNote()
{
    return m_pNote.Get();
}

int UserVCardElement::GetTimeZone()
{
    return m_timeZone;
}

// Takes minutes east of UTC as FillVCard passes them, without a range check: "+05:30" arrives as
// 330 and "-03:00" as -180.
HRESULT UserVCardElement::SetTimeZone(int value)
{
    m_timeZone = value;
    return S_OK;
}

const char* UserVCardElement::GetLanguage()
{
    return m_language.Get();
}

HRESULT UserVCardElement::SetLanguage(const char* value)
{
    return m_language.Set(value);
}

} // namespace Trellick::SDK
