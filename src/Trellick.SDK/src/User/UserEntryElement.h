/*
 * Declares the element for one entry of the user feed, which keeps its plain values itself and
 * reaches its links, author and vCard through members that hold further elements.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IUserEntryElement.h"
#include "comptr.h"

namespace Trellick::SDK {

// One member of a company account, as the user feed lists it.
class UserEntryElement : public DataElementImpl<IUserEntryElement, IID_IUserEntryElement>
{
public:
    explicit UserEntryElement(IDataElement* pParent);
    ~UserEntryElement() override;

    const char* GetTitle() override;
    HRESULT SetTitle(const char* value) override;
    const char* GetID() override;
    HRESULT SetID(const char* value) override;
    IDataElementList* GetLinkList() override;
    IUserElement* GetAuthor() override;
    HRESULT CreateAuthor(IUserElement** ppOut) override;
    HRESULT DeleteAuthor() override;
    DateTimeOffset GetUpdated() override;
    HRESULT SetUpdated(const DateTimeOffset& value) override;
    IUserVCardElement* GetVCard() override;
    HRESULT CreateVCard(IUserVCardElement** ppOut) override;
    HRESULT DeleteVCard() override;

private:
    TextValue m_title;
    TextValue m_id;
    // Set in the constructor and reset only in the destructor, so callers can insert links without
    // creating the list first.
    ComPtr<IDataElementList> m_pLinkList;
    ChildElement<IUserElement> m_author;
    DateTimeOffset m_updated;
    // Filled by CreateVCard and cleared by DeleteVCard; UserEntryConversion::Append leaves it
    // untouched for an entry without a formatted name.
    ChildElement<IUserVCardElement> m_vcard;
};

} // namespace Trellick::SDK
