/*
 * Declares a list entry whose own values are texts and a time, while the equipment sits two levels
 * down, below the device content child.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IDeviceEntryElement.h"

namespace Trellick::SDK {

// One camcorder of a company's device list.
class DeviceEntryElement : public DataElementImpl<IDeviceEntryElement, IID_IDeviceEntryElement>
{
public:
    explicit DeviceEntryElement(IDataElement* pParent);

    const char* GetTitle() override;
    HRESULT SetTitle(const char* value) override;
    const char* GetID() override;
    HRESULT SetID(const char* value) override;
    DateTimeOffset GetUpdated() override;
    HRESULT SetUpdated(const DateTimeOffset& value) override;
    IUserElement* GetAuthor() override;
    HRESULT CreateAuthor(IUserElement** ppOut) override;
    HRESULT DeleteAuthor() override;
    IDeviceContentElement* GetDeviceContent() override;
    HRESULT CreateDeviceContent(IDeviceContentElement** ppOut) override;
    HRESULT DeleteDeviceContent() override;

private:
    TextValue m_title;
    TextValue m_id;
    // Held by value and filled by assignment, so later changes to the caller's DateTimeOffset do
    // not need to be expected here.
    DateTimeOffset m_updated;
    // Typed by interface; UserElement, the class that is created for it, is named only in the
    // source file.
    ChildElement<IUserElement> m_author;
    ChildElement<IDeviceContentElement> m_deviceContent;
};

} // namespace Trellick::SDK
