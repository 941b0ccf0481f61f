#pragma once

#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IDataElementList.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IUserVCardElement = {0x80423514, 0x8F34, 0x4B5C, {0xA7, 0x18, 0xE9, 0xC3, 0x2A, 0x8B, 0xD1, 0x4B}};

// A user's vCard: identity, company, roles, contact and note. The role list
// holds IUserRoleElement items, the note IUserNoteItemElement items.
struct IUserVCardElement : public IDataElement
{
    virtual const char* GetUserID() = 0;
    virtual HRESULT SetUserID(const char* value) = 0;
    virtual const char* GetFamilyName() = 0;
    virtual HRESULT SetFamilyName(const char* value) = 0;
    virtual const char* GetGivenName() = 0;
    virtual HRESULT SetGivenName(const char* value) = 0;
    virtual const char* GetCompany() = 0;
    virtual HRESULT SetCompany(const char* value) = 0;
    virtual IDataElementList* GetRoleList() = 0;
    virtual const char* GetTitle() = 0;
    virtual HRESULT SetTitle(const char* value) = 0;
    virtual const char* GetEmail() = 0;
    virtual HRESULT SetEmail(const char* value) = 0;
    virtual IDataElementList* GetNote() = 0;
    // Minutes east of UTC.
    virtual int GetTimeZone() = 0;
    virtual HRESULT SetTimeZone(int value) = 0;
    virtual const char* GetLanguage() = 0;
    virtual HRESULT SetLanguage(const char* value) = 0;
};

} // namespace Trellick::SDK
