/*
 * Declares the page element, which owns its parts in three ways: texts in TextValue fields, lists
 * in ComPtr members and single children in ChildElement holders. The lists are exposed as the
 * general IDataElementList, so the entry type is not visible in the signatures. Callers can change
 * the contents of a list but have no method to replace the list itself.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IUserDeviceElement.h"
#include "comptr.h"

namespace Trellick::SDK {

// One page of a member's camcorder list: the feed header, the camcorder entries and the first camcorder's summary.
class UserDeviceElement : public DataElementImpl<IUserDeviceElement, IID_IUserDeviceElement>
{
public:
    explicit UserDeviceElement(IDataElement* pParent);

    const char* GetTitle() override;
    HRESULT SetTitle(const char* value) override;
    IDataElementList* GetLinkList() override;
    IUserElement* GetAuthor() override;
    HRESULT CreateAuthor(IUserElement** ppOut) override;
    HRESULT DeleteAuthor() override;
    // Returns a pointer, whereas EquipStatusOnlineElement::GetUpdated returns a copy.
    const DateTimeOffset* GetUpdated() override;
    HRESULT SetUpdated(const DateTimeOffset& value) override;
    const char* GetID() override;
    HRESULT SetID(const char* value) override;
    IDataElementList* GetDeviceEntryList() override;
    IDeviceContentElement* GetContent() override;
    HRESULT CreateContent(IDeviceContentElement** ppOut) override;
    HRESULT DeleteContent() override;

private:
    TextValue m_title;
    // Set once in the constructor and not reassigned by the other methods, as is
    // m_deviceEntryList.
    ComPtr<IDataElementList> m_linkList;
    ChildElement<IUserElement> m_author;
    DateTimeOffset m_updated;
    TextValue m_id;
    ComPtr<IDataElementList> m_deviceEntryList;
    ChildElement<IDeviceContentElement> m_content;
};

} // namespace Trellick::SDK
