/*
 * Implements the detailed description of one camcorder: six texts that identify it, and a status
 * child below them. The texts pass through TextValue fields, and the status through a ChildElement
 * holder. From here the tree goes down through the online status to its summary, properties,
 * streaming and FTP parts, and each level has to be created before the one below it can be
 * reached.
 */
#include "Device/EquipmentDetailElement.h"

#include "Device/EquipStatusOnlineElement.h"

namespace Trellick::SDK {

EquipmentDetailElement::EquipmentDetailElement(IDataElement* pParent)
    : DataElementImpl("EquipmentDetailElement", DataElementType::EquipmentDetail, pParent)
{
}

const char* EquipmentDetailElement::GetVersion()
{
    return m_version.Get();
}

HRESULT EquipmentDetailElement::SetVersion(const char* value)
{
    return m_version.Set(value);
}

const char* EquipmentDetailElement::GetName()
{
    return m_name.Get();
}

HRESULT EquipmentDetailElement::SetName(const char* value)
{
    return m_name.Set(value);
}

const char* EquipmentDetailElement::GetType()
{
    return m_type.Get();
}

HRESULT EquipmentDetailElement::SetType(const char* value)
{
    return m_type.Set(value);
}

const char* EquipmentDetailElement::GetNetworkID()
{
    return m_networkID.Get();
}

HRESULT EquipmentDetailElement::SetNetworkID(const char* value)
{
    return m_networkID.Set(value);
}

const char* EquipmentDetailElement::GetSerial()
{
    return m_serial.Get();
}

HRESULT EquipmentDetailElement::SetSerial(const char* value)
{
    return m_serial.Set(value);
}

const char* EquipmentDetailElement::GetFirmwareVersion()
{
    return m_firmwareVersion.Get();
}

HRESULT EquipmentDetailElement::SetFirmwareVersion(const char* value)
{
    return m_firmwareVersion.Set(value);
}

// Reads the holder and creates nothing, so call CreateStatus first when building a description by
// hand.
IEquipStatusOnlineElement* EquipmentDetailElement::GetStatus()
{
    return m_status.Get();
}

HRESULT EquipmentDetailElement::CreateStatus(IEquipStatusOnlineElement** ppOut)
{
    // The status built here is an EquipStatusOnlineElement, whereas EquipmentElement::CreateStatus
    // builds an EquipStatusElement. The two methods share a name but are not interchangeable.
    return m_status.Create<EquipStatusOnlineElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT EquipmentDetailElement::DeleteStatus()
{
    return m_status.Delete();
}

} // namespace Trellick::SDK
