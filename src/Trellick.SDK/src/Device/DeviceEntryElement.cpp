/*
 * Implements one entry of the device list as two texts, an update time and two child elements.
 * Each child has its own holder, so creating or deleting the author leaves the device content
 * alone, and the other way round.
 */
#include "Device/DeviceEntryElement.h"

#include "Device/DeviceContentElement.h"
#include "Entry/UserElement.h"

namespace Trellick::SDK {

DeviceEntryElement::DeviceEntryElement(IDataElement* pParent)
    : DataElementImpl("DeviceEntryElement", DataElementType::DeviceEntry, pParent)
{
}

const char* DeviceEntryElement::GetTitle()
{
    return m_title.Get();
}

HRESULT DeviceEntryElement::SetTitle(const char* value)
{
    return m_title.Set(value);
}

const char* DeviceEntryElement::GetID()
{
    return m_id.Get();
}

HRESULT DeviceEntryElement::SetID(const char* value)
{
    return m_id.Set(value);
}

DateTimeOffset DeviceEntryElement::GetUpdated()
{
    return m_updated;
}

HRESULT DeviceEntryElement::SetUpdated(const DateTimeOffset& value)
{
    m_updated = value;
    return S_OK;
}

IUserElement* DeviceEntryElement::GetAuthor()
{
    return m_author.Get();
}

HRESULT DeviceEntryElement::CreateAuthor(IUserElement** ppOut)
{
    // The author is created under CreateRule::Entry, while the device content below uses
    // CreateRule::Tree; keep the two apart when copying one of these methods.
    return m_author.Create<UserElement>(AsElement(), ppOut, CreateRule::Entry);
}

HRESULT DeviceEntryElement::DeleteAuthor()
{
    return m_author.Delete();
}

IDeviceContentElement* DeviceEntryElement::GetDeviceContent()
{
    return m_deviceContent.Get();
}

HRESULT DeviceEntryElement::CreateDeviceContent(IDeviceContentElement** ppOut)
{
    // The new content element starts the path to the equipment, which is created in turn through
    // its own CreateEquipment.
    return m_deviceContent.Create<DeviceContentElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT DeviceEntryElement::DeleteDeviceContent()
{
    return m_deviceContent.Delete();
}

} // namespace Trellick::SDK
