/*
 * Declares the root node of a camcorder's detailed description, which joins identifying texts to
 * one status child. It stands apart from IEquipmentElement, the form found in the device list, and
 * neither converts to the other.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IEquipStatusOnlineElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IEquipmentDetailElement = {0xF50F8289, 0x60A9, 0x420D, {0x9C, 0x5C, 0x1F, 0x5F, 0x1A, 0x04, 0xD6, 0x5E}};

// The detailed description of one camcorder, with its live status.
struct IEquipmentDetailElement : public IDataElement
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
    virtual const char* GetFirmwareVersion() = 0;
    virtual HRESULT SetFirmwareVersion(const char* value) = 0;
    // The status here is the Online type, whereas IEquipmentElement returns IEquipStatusElement,
    // so code shared by the two needs to work on the status children.
    virtual IEquipStatusOnlineElement* GetStatus() = 0;
    virtual HRESULT CreateStatus(IEquipStatusOnlineElement** ppOut) = 0;
    virtual HRESULT DeleteStatus() = 0;
};

} // namespace Trellick::SDK
