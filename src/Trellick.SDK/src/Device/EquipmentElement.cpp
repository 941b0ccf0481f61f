/*
 * Implements the equipment description with seven texts and a status child. Its texts and status
 * are stored as in EquipmentDetailElement, through TextValue fields and a ChildElement holder. The
 * differences are an extra firmware text and another status class, so code written for one
 * description cannot simply be pointed at the other.
 */
#include "Device/EquipmentElement.h"

#include "Device/EquipStatusElement.h"

namespace Trellick::SDK {

EquipmentElement::EquipmentElement(IDataElement* pParent)
    : DataElementImpl("EquipmentElement", DataElementType::Equipment, pParent)
{
}

const char* EquipmentElement::GetVersion()
{
    return m_version.Get();
}

HRESULT EquipmentElement::SetVersion(const char* value)
{
    return m_version.Set(value);
}

const char* EquipmentElement::GetName()
{
    return m_name.Get();
}

HRESULT EquipmentElement::SetName(const char* value)
{
    return m_name.Set(value);
}

const char* EquipmentElement::GetType()
{
    return m_type.Get();
}

HRESULT EquipmentElement::SetType(const char* value)
{
    return m_type.Set(value);
}

const char* EquipmentElement::GetNetworkID()
{
    return m_networkID.Get();
}

HRESULT EquipmentElement::SetNetworkID(const char* value)
{
    return m_networkID.Set(value);
}

const char* EquipmentElement::GetSerial()
{
    return m_serial.Get();
}

HRESULT EquipmentElement::SetSerial(const char* value)
{
    return m_serial.Set(value);
}

// Firmware and firmware version are two fields. Setting one does not fill or change the other.
const char* EquipmentElement::GetFirmware()
{
    return m_firmware.Get();
}

HRESULT EquipmentElement::SetFirmware(const char* value)
{
    return m_firmware.Set(value);
}

const char* EquipmentElement::GetFirmwareVersion()
{
    return m_firmwareVersion.Get();
}

HRESULT EquipmentElement::SetFirmwareVersion(const char* value)
{
    return m_firmwareVersion.Set(value);
}

IEquipStatusElement* EquipmentElement::GetStatus()
{
    return m_status.Get();
}

HRESULT EquipmentElement::CreateStatus(IEquipStatusElement** ppOut)
{
    // The new status gets this element as its parent, and its type is EquipStatusElement rather
    // than the online status used by the detailed description.
    return m_status.Create<EquipStatusElement>(AsElement(), ppOut, CreateRule::Tree);
}

// Passes on the holder's result, including what it reports when there is no status to delete.
HRESULT EquipmentElement::DeleteStatus()
{
    return m_status.Delete();
}

} // namespace Trellick::SDK
