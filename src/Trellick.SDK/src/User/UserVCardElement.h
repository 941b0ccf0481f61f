/*
 * Declares the element form of a user's vCard, with single values held as members and roles and
 * notes held as lists of child elements that callers fill through the list interface.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IUserVCardElement.h"
#include "comptr.h"

namespace Trellick::SDK {

// A user's vCard with its role list and note, which it owns for its life.
class UserVCardElement : public DataElementImpl<IUserVCardElement, IID_IUserVCardElement>
{
public:
    explicit UserVCardElement(IDataElement* pParent);

    const char* GetUserID() override;
    HRESULT SetUserID(const char* value) override;
    const char* GetFamilyName() override;
    HRESULT SetFamilyName(const char* value) override;
    const char* GetGivenName() override;
    HRESULT SetGivenName(const char* value) override;
    const char* GetCompany() override;
    HRESULT SetCompany(const char* value) override;
    IDataElementList* GetRoleList() override;
    const char* GetTitle() override;
    HRESULT SetTitle(const char* value) override;
    const char* GetEmail() override;
    HRESULT SetEmail(const char* value) override;
    IDataElementList* GetNote() override;
    int GetTimeZone() override;
    HRESULT SetTimeZone(int value) override;
    const char* GetLanguage() override;
    HRESULT SetLanguage(const char* value) override;

private:
    // Holds what the VCard record calls the formatted name.
    TextValue m_userId;
    TextValue m_familyName;
    TextValue m_givenName;
    // Filled from the record's organization.
    TextValue m_company;
    // The getter hands out the bare pointer from this member, so a caller that takes no reference
    // of its own can rely on it only while this element lives.
    ComPtr<IDataElementList> m_pRoleList;
    TextValue m_title;
    TextValue m_email;
    ComPtr<IDataElementList> m_pNote;
    // Zero, which stands for UTC, until SetTimeZone is called.
    int m_timeZone = 0;
    TextValue m_language;
};

} // namespace Trellick::SDK
