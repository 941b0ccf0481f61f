/*
 * Declares a wrapper node around a single child, the equipment description, which callers read,
 * create or delete through this interface and do not pass in.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IEquipmentElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IDeviceContentElement = {0x53618BBE, 0x3A2A, 0x40A5, {0xA2, 0x6A, 0x1D, 0x70, 0x61, 0x12, 0xCC, 0x6B}};

// The content of a device entry.
struct IDeviceContentElement : public IDataElement
{
    virtual IEquipmentElement* GetEquipment() = 0;
    virtual HRESULT CreateEquipment(IEquipmentElement** ppOut) = 0;
    virtual HRESULT DeleteEquipment() = 0;
};

} // namespace Trellick::SDK
