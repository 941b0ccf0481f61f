/*
 * Implements the streaming part of a camcorder's status: eight texts and one child element for the
 * streaming device. The texts pass through their TextValue fields unchanged, and the device is
 * handled by a ChildElement holder. The device has to be created through CreateDevice before its
 * own properties can be filled in, since the constructor here does not create it.
 */
#include "Device/EquipStatusStreamingElement.h"

#include "Device/EquipStatusStreamDeviceElement.h"

namespace Trellick::SDK {

EquipStatusStreamingElement::EquipStatusStreamingElement(IDataElement* pParent)
    : DataElementImpl("EquipStatusStreamingElement", DataElementType::EquipStatusStreaming, pParent)
{
}

const char* EquipStatusStreamingElement::GetNetwork()
{
    return m_network.Get();
}

HRESULT EquipStatusStreamingElement::SetNetwork(const char* value)
{
    return m_network.Set(value);
}

const char* EquipStatusStreamingElement::GetVersion()
{
    return m_version.Get();
}

HRESULT EquipStatusStreamingElement::SetVersion(const char* value)
{
    return m_version.Set(value);
}

const char* EquipStatusStreamingElement::GetAvailableStreaming()
{
    return m_availableStreaming.Get();
}

HRESULT EquipStatusStreamingElement::SetAvailableStreaming(const char* value)
{
    return m_availableStreaming.Set(value);
}

// Despite the verb in its name, this getter just reads a text and switches nothing on.
const char* EquipStatusStreamingElement::GetEnableStreaming()
{
    return m_enableStreaming.Get();
}

// The text is stored independently of the available streaming text, and the two are not compared
// here.
HRESULT EquipStatusStreamingElement::SetEnableStreaming(const char* value)
{
    return m_enableStreaming.Set(value);
}

const char* EquipStatusStreamingElement::GetIPAddress()
{
    return m_iPAddress.Get();
}

HRESULT EquipStatusStreamingElement::SetIPAddress(const char* value)
{
    return m_iPAddress.Set(value);
}

const char* EquipStatusStreamingElement::GetPort()
{
    return m_port.Get();
}

// The port is a text, so neither digits nor a valid port range are checked at this point.
HRESULT EquipStatusStreamingElement::SetPort(const char* value)
{
    return m_port.Set(value);
}

const char* EquipStatusStreamingElement::GetActive()
{
    return m_active.Get();
}

HRESULT EquipStatusStreamingElement::SetActive(const char* value)
{
    return m_active.Set(value);
}

const char* EquipStatusStreamingElement::GetPair()
{
    return m_pair.Get();
}

HRESULT EquipStatusStreamingElement::SetPair(const char* value)
{
    return m_pair.Set(value);
}

IEquipStatusStreamDeviceElement* EquipStatusStreamingElement::GetDevice()
{
    return m_device.Get();
}

HRESULT EquipStatusStreamingElement::CreateDevice(IEquipStatusStreamDeviceElement** ppOut)
{
    // This element becomes the parent of the new device. Tree is the same rule that
    // EquipStatusOnlineElement uses for its children.
    return m_device.Create<EquipStatusStreamDeviceElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT EquipStatusStreamingElement::DeleteDevice()
{
    return m_device.Delete();
}

} // namespace Trellick::SDK
