/*
 * Implements a tree node that holds an update time and four child elements: summary, properties,
 * streaming and FTP. The time lives in the node itself, while the child calls go to one
 * ChildElement holder per child, which is asked to get, create or delete it. On creation this
 * element is passed along as the parent, which links the new child into the tree. The concrete
 * child headers are included here because the class header works with their interfaces alone.
 */
#include "Device/EquipStatusOnlineElement.h"

#include "Device/EquipStatusFtpElement.h"
#include "Device/EquipStatusPropertiesElement.h"
#include "Device/EquipStatusStreamingElement.h"
#include "Device/EquipStatusSummaryElement.h"

namespace Trellick::SDK {

// The name and the type value must both belong to this class, because the ones of a sibling
// element would compile just as well.
EquipStatusOnlineElement::EquipStatusOnlineElement(IDataElement* pParent)
    : DataElementImpl("EquipStatusOnlineElement", DataElementType::EquipStatusOnline, pParent)
{
}

// Hands out a copy, so a later SetUpdated does not change a time the caller has already read.
DateTimeOffset EquipStatusOnlineElement::GetUpdated()
{
    return m_updated;
}

HRESULT EquipStatusOnlineElement::SetUpdated(const DateTimeOffset& value)
{
    // The value is stored without a range check, so this setter has no failure path of its own and
    // returns S_OK.
    m_updated = value;
    return S_OK;
}

IEquipStatusSummaryElement* EquipStatusOnlineElement::GetSummary()
{
    return m_summary.Get();
}

HRESULT EquipStatusOnlineElement::CreateSummary(IEquipStatusSummaryElement** ppOut)
{
    // The template argument picks the class to build, while the caller sees just the interface in
    // ppOut. The holder's HRESULT is passed back unchanged.
    return m_summary.Create<EquipStatusSummaryElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT EquipStatusOnlineElement::DeleteSummary()
{
    return m_summary.Delete();
}

IEquipStatusPropertiesElement* EquipStatusOnlineElement::GetProperties()
{
    return m_properties.Get();
}

HRESULT EquipStatusOnlineElement::CreateProperties(IEquipStatusPropertiesElement** ppOut)
{
    return m_properties.Create<EquipStatusPropertiesElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT EquipStatusOnlineElement::DeleteProperties()
{
    return m_properties.Delete();
}

IEquipStatusStreamingElement* EquipStatusOnlineElement::GetStreaming()
{
    return m_streaming.Get();
}

HRESULT EquipStatusOnlineElement::CreateStreaming(IEquipStatusStreamingElement** ppOut)
{
    return m_streaming.Create<EquipStatusStreamingElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT EquipStatusOnlineElement::DeleteStreaming()
{
    return m_streaming.Delete();
}

IEquipStatusFtpElement* EquipStatusOnlineElement::GetFtp()
{
    return m_ftp.Get();
}

HRESULT EquipStatusOnlineElement::CreateFtp(IEquipStatusFtpElement** ppOut)
{
    return m_ftp.Create<EquipStatusFtpElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT EquipStatusOnlineElement::DeleteFtp()
{
    return m_ftp.Delete();
}

} // namespace Trellick::SDK
