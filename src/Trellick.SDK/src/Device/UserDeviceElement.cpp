/*
 * Implements one page of the camcorder list: title, id, update time, author, content and two
 * lists. The lists exist from construction on, while author and content are created on demand
 * through their holders. A caller fills the page by adding to the lists it gets from the getters
 * and by creating the two children.
 */
#include "Device/UserDeviceElement.h"

#include "Device/DeviceContentElement.h"
#include "Device/DeviceEntryElementList.h"
#include "Entry/EntryLinkElementList.h"
#include "Entry/UserElement.h"

namespace Trellick::SDK {

UserDeviceElement::UserDeviceElement(IDataElement* pParent)
    : DataElementImpl("UserDeviceElement", DataElementType::UserDevice, pParent)
{
    // Both lists are built here with this element as parent, which is why they have getters but no
    // Create or Delete methods. The base class is already constructed at this point, so AsElement
    // can be called.
    m_linkList = static_cast<IDataElementList*>(new EntryLinkElementList(AsElement()));
    m_deviceEntryList = static_cast<IDataElementList*>(new DeviceEntryElementList(AsElement()));
}

const char* UserDeviceElement::GetTitle()
{
    return m_title.Get();
}

HRESULT UserDeviceElement::SetTitle(const char* value)
{
    return m_title.Set(value);
}

IDataElementList* UserDeviceElement::GetLinkList()
{
    return m_linkList.Get();
}

IUserElement* UserDeviceElement::GetAuthor()
{
    return m_author.Get();
}

HRESULT UserDeviceElement::CreateAuthor(IUserElement** ppOut)
{
    // Author and content use the Entry rule, unlike the status elements, which use Tree. Keep this
    // in mind when copying a Create method between these classes.
    return m_author.Create<UserElement>(AsElement(), ppOut, CreateRule::Entry);
}

HRESULT UserDeviceElement::DeleteAuthor()
{
    return m_author.Delete();
}

const DateTimeOffset* UserDeviceElement::GetUpdated()
{
    // Points at the member itself, so it is never null, shows later SetUpdated calls and must not
    // be used after the element is gone.
    return &m_updated;
}

HRESULT UserDeviceElement::SetUpdated(const DateTimeOffset& value)
{
    m_updated = value;
    return S_OK;
}

const char* UserDeviceElement::GetID()
{
    return m_id.Get();
}

HRESULT UserDeviceElement::SetID(const char* value)
{
    return m_id.Set(value);
}

IDataElementList* UserDeviceElement::GetDeviceEntryList()
{
    return m_deviceEntryList.Get();
}

IDeviceContentElement* UserDeviceElement::GetContent()
{
    return m_content.Get();
}

HRESULT UserDeviceElement::CreateContent(IDeviceContentElement** ppOut)
{
    return m_content.Create<DeviceContentElement>(AsElement(), ppOut, CreateRule::Entry);
}

HRESULT UserDeviceElement::DeleteContent()
{
    return m_content.Delete();
}

} // namespace Trellick::SDK
