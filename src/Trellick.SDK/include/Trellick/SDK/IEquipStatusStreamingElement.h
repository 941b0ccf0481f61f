/*
 * Declares the node for a camcorder's streaming state, with network, address and switch-like
 * values as texts and one child node for the streaming device.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IEquipStatusStreamDeviceElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IEquipStatusStreamingElement = {0x2A1156B5, 0x87C9, 0x48E0, {0xB6, 0x98, 0x7C, 0xC5, 0xDA, 0x23, 0xE0, 0x60}};

// The streaming part of a camcorder's status.
struct IEquipStatusStreamingElement : public IDataElement
{
    virtual const char* GetNetwork() = 0;
    virtual HRESULT SetNetwork(const char* value) = 0;
    virtual const char* GetVersion() = 0;
    virtual HRESULT SetVersion(const char* value) = 0;
    // Available and enabled are two separate values, and the interface itself does not tie one to
    // the other.
    virtual const char* GetAvailableStreaming() = 0;
    virtual HRESULT SetAvailableStreaming(const char* value) = 0;
    virtual const char* GetEnableStreaming() = 0;
    virtual HRESULT SetEnableStreaming(const char* value) = 0;
    virtual const char* GetIPAddress() = 0;
    virtual HRESULT SetIPAddress(const char* value) = 0;
    virtual const char* GetPort() = 0;
    virtual HRESULT SetPort(const char* value) = 0;
    // Returns text and not a bool, so a condition on the pointer alone holds for any non-null
    // value, "false" included.
    virtual const char* GetActive() = 0;
    virtual HRESULT SetActive(const char* value) = 0;
    virtual const char* GetPair() = 0;
    virtual HRESULT SetPair(const char* value) = 0;
    virtual IEquipStatusStreamDeviceElement* GetDevice() = 0;
    virtual HRESULT CreateDevice(IEquipStatusStreamDeviceElement** ppOut) = 0;
    virtual HRESULT DeleteDevice() = 0;
};

} // namespace Trellick::SDK
