/*
 * Declares a node that mixes plain text properties with one child slot. The texts have a getter
 * and a setter, while the device has Get, Create and Delete, because it is an element with a
 * parent and properties of its own. Replacing the device thus goes through the holder, and there
 * is no setter that takes a finished device from outside.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IEquipStatusStreamingElement.h"

namespace Trellick::SDK {

// A camcorder's streaming state with its streaming device.
class EquipStatusStreamingElement : public DataElementImpl<IEquipStatusStreamingElement, IID_IEquipStatusStreamingElement>
{
public:
    explicit EquipStatusStreamingElement(IDataElement* pParent);

    const char* GetNetwork() override;
    HRESULT SetNetwork(const char* value) override;
    const char* GetVersion() override;
    HRESULT SetVersion(const char* value) override;
    const char* GetAvailableStreaming() override;
    HRESULT SetAvailableStreaming(const char* value) override;
    const char* GetEnableStreaming() override;
    HRESULT SetEnableStreaming(const char* value) override;
    const char* GetIPAddress() override;
    HRESULT SetIPAddress(const char* value) override;
    const char* GetPort() override;
    HRESULT SetPort(const char* value) override;
    const char* GetActive() override;
    HRESULT SetActive(const char* value) override;
    const char* GetPair() override;
    HRESULT SetPair(const char* value) override;
    IEquipStatusStreamDeviceElement* GetDevice() override;
    HRESULT CreateDevice(IEquipStatusStreamDeviceElement** ppOut) override;
    HRESULT DeleteDevice() override;

private:
    TextValue m_network;
    TextValue m_version;
    // Two separate texts describe what is available and what is enabled, so an update has to set
    // both.
    TextValue m_availableStreaming;
    TextValue m_enableStreaming;
    TextValue m_iPAddress;
    TextValue m_port;
    TextValue m_active;
    TextValue m_pair;
    // Typed by the interface. The concrete class is named once, in CreateDevice.
    ChildElement<IEquipStatusStreamDeviceElement> m_device;
};

} // namespace Trellick::SDK
