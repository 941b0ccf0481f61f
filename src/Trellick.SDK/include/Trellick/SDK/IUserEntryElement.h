#pragma once

#include "Trellick/SDK/DateTimeOffset.h"
#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IUserElement.h"
#include "Trellick/SDK/IUserVCardElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IUserEntryElement = {0xC4FE2DDC, 0xB48F, 0x4F89, {0xAB, 0xE6, 0xA8, 0x7C, 0x69, 0xA6, 0x94, 0x41}};

// One member of a company account: an Atom entry whose content is the vCard.
// The title is the user's id; the link list holds IEntryLinkElement items.
struct IUserEntryElement : public IDataElement
{
    virtual const char* GetTitle() = 0;
    virtual HRESULT SetTitle(const char* value) = 0;
    virtual const char* GetID() = 0;
    virtual HRESULT SetID(const char* value) = 0;
    virtual IDataElementList* GetLinkList() = 0;
    virtual IUserElement* GetAuthor() = 0;
    // A null out pointer only makes sure that the author exists.
    virtual HRESULT CreateAuthor(IUserElement** ppOut) = 0;
    virtual HRESULT DeleteAuthor() = 0;
    virtual DateTimeOffset GetUpdated() = 0;
    virtual HRESULT SetUpdated(const DateTimeOffset& value) = 0;
    virtual IUserVCardElement* GetVCard() = 0;
    virtual HRESULT CreateVCard(IUserVCardElement** ppOut) = 0;
    virtual HRESULT DeleteVCard() = 0;
};

} // namespace Trellick::SDK
