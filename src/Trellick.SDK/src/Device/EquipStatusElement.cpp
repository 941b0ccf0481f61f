/*
 * Implements a device status as an update time and four optional parts: summary, properties,
 * streaming and FTP. Every part has its own ChildElement holder, and each get, create or delete
 * call works on just one of them, so a status may carry some parts and lack others. The create
 * calls make the concrete element class, take this element as the parent and return the holder's
 * answer, which the code that fills the tree compares with S_OK before using the new part.
 */
#include "Device/EquipStatusElement.h"

#include "Device/EquipStatusFtpElement.h"
#include "Device/EquipStatusPropertiesElement.h"
#include "Device/EquipStatusStreamingElement.h"
#include "Device/EquipStatusSummaryElement.h"

namespace Trellick::SDK {

EquipStatusElement::EquipStatusElement(IDataElement* pParent)
    : DataElementImpl("EquipStatusElement", DataElementType::EquipStatus, pParent)
{
}

DateTimeOffset EquipStatusElement::GetUpdated()
{
    return m_updated;
}

HRESULT EquipStatusElement::SetUpdated(const DateTimeOffset& value)
{
    // The time is a plain value of the status itself, so creating or deleting parts does not
    // update it.
    m_updated = value;
    return S_OK;
}

IEquipStatusSummaryElement* EquipStatusElement::GetSummary()
{
    return m_summary.Get();
}

HRESULT EquipStatusElement::CreateSummary(IEquipStatusSummaryElement** ppOut)
{
    return m_summary.Create<EquipStatusSummaryElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT EquipStatusElement::DeleteSummary()
{
    return m_summary.Delete();
}

IEquipStatusPropertiesElement* EquipStatusElement::GetProperties()
{
    return m_properties.Get();
}

HRESULT EquipStatusElement::CreateProperties(IEquipStatusPropertiesElement** ppOut)
{
    return m_properties.Create<EquipStatusPropertiesElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT EquipStatusElement::DeleteProperties()
{
    return m_properties.Delete();
}

IEquipStatusStreamingElement* EquipStatusElement::GetStreaming()
{
    return m_streaming.Get();
}

HRESULT EquipStatusElement::CreateStreaming(IEquipStatusStreamingElement** ppOut)
{
    return m_streaming.Create<EquipStatusStreamingElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT EquipStatusElement::DeleteStreaming()
{
    return m_streaming.Delete();
}

IEquipStatusFtpElement* EquipStatusElement::GetFtp()
{
    return m_ftp.Get();
}

HRESULT EquipStatusElement::CreateFtp(IEquipStatusFtpElement** ppOut)
{
    return m_ftp.Create<EquipStatusFtpElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT EquipStatusElement::DeleteFtp()
{
    return m_ftp.Delete();
}

} // namespace Trellick::SDK
