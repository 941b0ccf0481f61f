/*
 * Declares the node for the device that a camcorder streams through, reached from the streaming
 * node by GetDevice. Its readings, such as battery, intensity and bit rates, are strings like the
 * descriptive values.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IEquipStatusStreamDeviceElement = {0xCF3B5E53, 0x8B56, 0x440A, {0x9A, 0xF5, 0x61, 0x06, 0xE3, 0xA7, 0xBA, 0xAC}};

// The streaming device of a camcorder's status. The message getter is GetMessages.
struct IEquipStatusStreamDeviceElement : public IDataElement
{
    virtual const char* GetVendor() = 0;
    virtual HRESULT SetVendor(const char* value) = 0;
    virtual const char* GetSerial() = 0;
    virtual HRESULT SetSerial(const char* value) = 0;
    virtual const char* GetMessages() = 0;
    virtual HRESULT SetMessage(const char* value) = 0;
    virtual const char* GetRtmpStatus() = 0;
    virtual HRESULT SetRtmpStatus(const char* value) = 0;
    virtual const char* GetType() = 0;
    virtual HRESULT SetType(const char* value) = 0;
    virtual const char* GetCurrent() = 0;
    virtual HRESULT SetCurrent(const char* value) = 0;
    // IEquipStatusPropertiesElement has a GetBattery too; this one belongs to the streaming
    // device's node, so the two must not be mixed up when a status is shown.
    virtual const char* GetBattery() = 0;
    virtual HRESULT SetBattery(const char* value) = 0;
    virtual const char* GetIntensity() = 0;
    virtual HRESULT SetIntensity(const char* value) = 0;
    // Upward and downward rates are separate texts; compared as strings, "900" sorts above "1000",
    // so convert them first.
    virtual const char* GetBitrateUp() = 0;
    virtual HRESULT SetBitrateUp(const char* value) = 0;
    virtual const char* GetBitrateDown() = 0;
    virtual HRESULT SetBitrateDown(const char* value) = 0;
};

} // namespace Trellick::SDK
