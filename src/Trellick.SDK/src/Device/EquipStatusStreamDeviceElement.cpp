/*
 * Implements a leaf node that describes a streaming device by ten texts, among them its identity,
 * connection state, battery and bit rates. Each accessor forwards to one TextValue and adds no
 * logic, so the texts come back without being interpreted here. EquipStatusStreamingElement
 * creates this node as its single device child and passes itself as the parent.
 */
#include "Device/EquipStatusStreamDeviceElement.h"

namespace Trellick::SDK {

EquipStatusStreamDeviceElement::EquipStatusStreamDeviceElement(IDataElement* pParent)
    : DataElementImpl("EquipStatusStreamDeviceElement", DataElementType::EquipStatusStreamDevice, pParent)
{
}

const char* EquipStatusStreamDeviceElement::GetVendor()
{
    return m_vendor.Get();
}

HRESULT EquipStatusStreamDeviceElement::SetVendor(const char* value)
{
    return m_vendor.Set(value);
}

const char* EquipStatusStreamDeviceElement::GetSerial()
{
    return m_serial.Get();
}

HRESULT EquipStatusStreamDeviceElement::SetSerial(const char* value)
{
    return m_serial.Set(value);
}

// The getter's name is plural and the setter's is singular, yet both work on the one field
// m_message. A second SetMessage therefore sets that same field again and builds no list.
const char* EquipStatusStreamDeviceElement::GetMessages()
{
    return m_message.Get();
}

HRESULT EquipStatusStreamDeviceElement::SetMessage(const char* value)
{
    return m_message.Set(value);
}

const char* EquipStatusStreamDeviceElement::GetRtmpStatus()
{
    return m_rtmpStatus.Get();
}

HRESULT EquipStatusStreamDeviceElement::SetRtmpStatus(const char* value)
{
    return m_rtmpStatus.Set(value);
}

// This is a text property of the device and is separate from the DataElementType value that the
// constructor gives to the base class.
const char* EquipStatusStreamDeviceElement::GetType()
{
    return m_type.Get();
}

HRESULT EquipStatusStreamDeviceElement::SetType(const char* value)
{
    return m_type.Set(value);
}

const char* EquipStatusStreamDeviceElement::GetCurrent()
{
    return m_current.Get();
}

HRESULT EquipStatusStreamDeviceElement::SetCurrent(const char* value)
{
    return m_current.Set(value);
}

const char* EquipStatusStreamDeviceElement::GetBattery()
{
    return m_battery.Get();
}

HRESULT EquipStatusStreamDeviceElement::SetBattery(const char* value)
{
    return m_battery.Set(value);
}

const char* EquipStatusStreamDeviceElement::GetIntensity()
{
    return m_intensity.Get();
}

HRESULT EquipStatusStreamDeviceElement::SetIntensity(const char* value)
{
    return m_intensity.Set(value);
}

const char* EquipStatusStreamDeviceElement::GetBitrateUp()
{
    return m_bitrateUp.Get();
}

// The up and down rates are separate texts, and no unit is added or checked on the way in.
HRESULT EquipStatusStreamDeviceElement::SetBitrateUp(const char* value)
{
    return m_bitrateUp.Set(value);
}

const char* EquipStatusStreamDeviceElement::GetBitrateDown()
{
    return m_bitrateDown.Get();
}

HRESULT EquipStatusStreamDeviceElement::SetBitrateDown(const char* value)
{
    return m_bitrateDown.Set(value);
}

} // namespace Trellick::SDK
