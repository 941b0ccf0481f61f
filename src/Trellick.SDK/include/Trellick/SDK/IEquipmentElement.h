/*
 * Declares the equipment node found below a device entry's content, joining identifying texts to
 * one status child. From there the path leads to the summary, properties, streaming and FTP
 * values.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IEquipStatusElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IEquipmentElement = {0x4E8F99FB, 0xB847, 0x4731, {0xBF, 0x25, 0x91, 0xD5, 0xC2, 0x7B, 0x99, 0x96}};

// A camcorder's equipment description.
struct IEquipmentElement : public IDataElement
{
    virtual const char* GetVersion() = 0;
    virtual HRESULT SetVersion(const char* value) = 0;
    virtual const char* GetName() = 0;
    virtual HRESULT SetName(const char* value) = 0;
    virtual const char* GetType() = 0;
    virtual HRESULT SetType(const char* value) = 0;
    virtual const char* GetNetworkID() = 0;
    virtual HRESULT SetNetworkID(const char* value) = 0;
    virtual const char* GetSerial() = 0;
    virtual HRESULT SetSerial(const char* value) = 0;
    // Firmware and firmware version are two separate texts here; IEquipmentDetailElement has the
    // version alone, so code moving between the two forms has no counterpart for this value.
    virtual const char* GetFirmware() = 0;
    virtual HRESULT SetFirmware(const char* value) = 0;
    virtual const char* GetFirmwareVersion() = 0;
    virtual HRESULT SetFirmwareVersion(const char* value) = 0;
    virtual IEquipStatusElement* GetStatus() = 0;
    virtual HRESULT CreateStatus(IEquipStatusElement** ppOut) = 0;
    virtual HRESULT DeleteStatus() = 0;
};

} // namespace Trellick::SDK
